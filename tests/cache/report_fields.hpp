/*
 * Turns a file report into text: one line for the file, then an indented line for each image, with
 * that image's digests at its end when it has them. Absent values get a mark of their own, so a
 * lost value shows as a difference. The count of bytes read is left out, which lets a report from
 * the cache equal one read afresh.
 */
#pragma once
// Every field of a file's report as one text, so two reports compare in
// one assertion and a difference shows where it is.

#include <sstream>
#include <string>

#include "images/report.hpp"

namespace qvr::test {

inline std::string report_fields(const images::FileReport& report)
{
    std::ostringstream out;
    // Hex stays set on a stream until changed, so dec is put back for the numbers that follow.
    const auto pair = [&](const std::optional<images::CrcPair>& crc) {
        if (crc)
            out << std::hex << (*crc)[0] << ',' << (*crc)[1] << std::dec;
        else
            out << '-';
    };
    out << "file=" << report.file << " outcome=" << static_cast<int>(report.outcome) << " error=" << report.error
        << '\n';
    for (const images::ImageReport& image : report.images) {
        // An absent byte order prints as -1, which keeps it apart from an enumerator of value 0.
        out << "  file=" << image.file << " member=" << image.member.value_or("-")
            << " fault=" << static_cast<int>(image.fault) << " error=" << image.error.value_or("-")
            << " order=" << (image.byte_order ? static_cast<int>(*image.byte_order) : -1)
            << " by_boot_code=" << image.order_by_boot_code
            << " size=" << (image.size ? std::to_string(*image.size) : "-") << " title=" << image.title.value_or("-")
            << " code=" << image.game_code.value_or("-")
            << " version=" << (image.version ? std::to_string(*image.version) : "-") << " header=";
        pair(image.header_crc);
        out << " cic=" << (image.cic ? static_cast<int>(*image.cic) : 0) << " computed=";
        pair(image.computed_crc);
        // The release is given by its number, 0 for none, and not by its pointer.
        out << " intact=" << (image.intact ? (*image.intact ? "yes" : "no") : "-")
            << " release=" << (image.release != nullptr ? image.release->relnum : 0)
            << " size_differs=" << image.size_differs << " renamed=" << image.renamed;
        if (image.digests) {
            // MD5 and SHA-256 show as present or absent, SHA-1 also by its first byte. The cast
            // makes that byte print as a number and not as a character.
            const auto digest = [&](const char* form, const ContentDigest& d) {
                out << ' ' << form << '=' << d.size << ':' << std::hex << d.crc32 << std::dec
                    << " md5=" << d.md5.has_value() << " sha1=" << d.sha1.has_value()
                    << " sha256=" << d.sha256.has_value();
                if (d.sha1)
                    out << ':' << std::hex << static_cast<int>(d.sha1->front()) << std::dec;
            };
            digest("big_endian", image.digests->big_endian);
            digest("as_stored", image.digests->as_stored);
            out << " from_directory=" << image.digests->from_directory;
        }
        out << '\n';
    }
    return out.str();
}

} // namespace qvr::test

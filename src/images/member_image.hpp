#pragma once
// One zip member's data read as an image, from a reader standing at its
// first byte: what both readers of an archive, the one driven by its
// directory and the one through a stream, do with each member.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "images/digests.hpp"
#include "images/member_reader.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"
#include "images/zip_format.hpp"

namespace qvr::images {

struct MemberContext {
    const FileReport& file;
    std::string_view archive_name; // held against release zipnames; empty for none
    WorkBuffer& work;
    const std::optional<DigestRequest>& digests;
};

// Throws MemberFault for an encrypted member or a method other than stored
// and deflated.
void check_readable(const ZipEntry& entry);

// Counts what the reader inflated into report, however it stops.
class InflatedCount {
public:
    InflatedCount(const MemberReader& reader, FileReport& report) : reader_(reader), report_(report) {}
    ~InflatedCount() { report_.bytes_inflated += reader_.inflated(); }
    InflatedCount(const InflatedCount&) = delete;
    InflatedCount& operator=(const InflatedCount&) = delete;

private:
    const MemberReader& reader_;
    FileReport& report_;
};

// "damaged archive: <what>": the member's name is the report's to show, before it.
MemberFault damaged_member(const std::string& what);

// The report of a member that could not be read.
ImageReport member_fault_report(const FileReport& file, const ZipEntry& entry, const MemberFault& fault);

// A member whose size and CRC-32 the entry gives. nullopt when it is no
// image. Throws MemberFault.
std::optional<ImageReport> read_sized_member(MemberReader& reader, const ZipEntry& entry, const MemberContext& context);

// A streamed member whose sizes follow its data: read to its end, then
// held against what read_descriptor puts in entry. nullopt when it is no
// image. Throws MemberFault.
std::optional<ImageReport> read_unsized_member(MemberReader& reader, ZipEntry& entry, const MemberContext& context,
                                               const std::function<void(ZipEntry&)>& read_descriptor);

} // namespace qvr::images

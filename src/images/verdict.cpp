/*
 * Sorts an image report into one of four verdicts, with a short reason where the image could not
 * be read or checked. The fault decides first; only a report without one is judged by its checksum
 * comparison. judge takes its verdict from verdict_of, and both switches group the faults alike,
 * so a new ImageFault needs a place in each.
 */
#include "images/verdict.hpp"

#include "images/byte_order.hpp"

namespace qvr::images {

Judgement judge(const ImageReport& image)
{
    Judgement judgement{.verdict = verdict_of(image), .reason = {}};
    switch (image.fault) {
    case ImageFault::damaged_member:
    case ImageFault::crc_mismatch:
    case ImageFault::encrypted_member:
    case ImageFault::unsupported_member: judgement.reason = image.error.value_or("cannot be read"); break;
    case ImageFault::bad_length:
        judgement.reason = "length does not fit " +
                           std::string(byte_order_name(image.byte_order.value_or(ByteOrder::big_endian))) + " order";
        break;
    case ImageFault::too_short: judgement.reason = "shorter than " + std::to_string(checked_end) + " bytes"; break;
    case ImageFault::none:
        // Tests whether the comparison was made, not its result: an intact or a modified image
        // gets no reason.
        if (!image.intact)
            judgement.reason = "unknown boot chip";
        break;
    }
    return judgement;
}

Verdict verdict_of(const ImageReport& image)
{
    switch (image.fault) {
    case ImageFault::damaged_member:
    case ImageFault::crc_mismatch:
    case ImageFault::encrypted_member:
    case ImageFault::unsupported_member: return Verdict::cannot_be_read;
    case ImageFault::bad_length:
    case ImageFault::too_short: return Verdict::cannot_be_checked;
    case ImageFault::none: break;
    }
    // An empty optional means no checksum was computed, which must be ruled out before the
    // dereference below.
    if (!image.intact)
        return Verdict::cannot_be_checked;
    return *image.intact ? Verdict::intact : Verdict::modified;
}

std::string_view verdict_word(Verdict verdict)
{
    switch (verdict) {
    case Verdict::intact: return "intact";
    case Verdict::modified: return "modified";
    case Verdict::cannot_be_checked: return "cannot be checked";
    case Verdict::cannot_be_read: break;
    }
    // Outside the switch, so that every path returns a word.
    return "cannot be read";
}

} // namespace qvr::images

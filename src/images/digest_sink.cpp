#include "images/digest_sink.hpp"

#include "images/digest_pass.hpp"
#include "images/parallel_digest.hpp"

namespace qvr::images {

std::unique_ptr<DigestSink> make_digest_sink(ByteOrder order, const DigestRequest& request)
{
    // Without a hash there is nothing worth another core.
    if (request.beside_reading && request.hashes().any())
        return std::make_unique<ParallelDigestPass>(order, request.hashes());
    return std::make_unique<DigestPass>(order, request.hashes());
}

} // namespace qvr::images

// The link-then-unlink fallback for file systems without a no-replace
// rename passes the same cases as the system's own.

#include <gtest/gtest.h>

#include "collection/posix/rename_link.hpp"
#include "collection/rename_fixture.hpp"

namespace qvr::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Fallback, Rename, ::testing::Values(RenameWay{"ByLink", qvr::rename_by_link}),
                         rename_way_name);

} // namespace
} // namespace qvr::test

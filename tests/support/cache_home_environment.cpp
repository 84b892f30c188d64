// Every command the tests run in this process keeps its cache in a folder
// of the run's own, made before the first test and removed after the last,
// never in the cache of the user who runs the tests.

#include <gtest/gtest.h>

#include "support/platform.hpp"
#include "support/temp_tree.hpp"

namespace {

class CacheHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        root_ = qvr::test::make_temporary_root();
        qvr::test::set_environment(qvr::test::cache_home_variable(), root_);
    }
    void TearDown() override { qvr::test::remove_tree(root_); }

private:
    std::string root_;
};

// gtest owns the environment it is given.
[[maybe_unused]] const ::testing::Environment* const cache_home =
    ::testing::AddGlobalTestEnvironment(new CacheHome); // NOLINT(cppcoreguidelines-owning-memory)

} // namespace

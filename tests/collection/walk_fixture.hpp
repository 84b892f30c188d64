#pragma once
// The walk's tests on trees they make: the files a walk lists, relative to
// the tree's root and with "/" between their parts on every platform. Each
// case runs with the number of jobs its parameter gives, since a walk that
// lists folders on other threads must list the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/walk.hpp"
#include "support/temp_tree.hpp"
#include "system/path_parts.hpp"

namespace qvr::test {

using Files = std::vector<std::string>;

class Walk : public ::testing::TestWithParam<unsigned> {
protected:
    unsigned jobs() const { return GetParam(); }
    Files walk_files(const std::vector<std::string>& paths)
    {
        result_ = qvr::walk_paths(paths, jobs());
        const std::string prefix = tree_.root() + system::native_separator();
        Files files;
        for (std::size_t i = 0; i < result_.files.size(); ++i) {
            std::string path(result_.files[i]);
            EXPECT_EQ(path.rfind(prefix, 0), 0U) << path;
            std::string relative = path.substr(prefix.size());
            for (char& c : relative)
                if (c == system::native_separator())
                    c = '/';
            files.push_back(relative);
        }
        return files;
    }
    Files walk_root() { return walk_files({tree_.root()}); }

    TempTree tree_;
    qvr::WalkResult result_;
};

} // namespace qvr::test

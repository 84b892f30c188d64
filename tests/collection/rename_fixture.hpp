#pragma once
// The cases every way of renaming without replacing must pass, each way
// instantiated where the platform has it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collection/rename.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {

using RenameFunction = qvr::RenameResult (*)(const std::string&, const std::string&);

struct RenameWay {
    const char* name;
    RenameFunction rename;
};

class Rename : public ::testing::TestWithParam<RenameWay> {
protected:
    qvr::RenameResult rename(const std::string& from, const std::string& to)
    {
        return GetParam().rename(tree_.path(from), tree_.path(to));
    }
    // Anything at all by that name, a dangling link included.
    bool exists(const std::string& relative) const
    {
        std::error_code ignored;
        return std::filesystem::symlink_status(file_path(tree_.path(relative)), ignored).type() !=
               std::filesystem::file_type::not_found;
    }

    TempTree tree_;
};

inline std::string rename_way_name(const ::testing::TestParamInfo<RenameWay>& info) { return info.param.name; }

} // namespace qvr::test

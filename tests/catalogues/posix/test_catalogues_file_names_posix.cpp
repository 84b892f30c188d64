// A DAT's name with control bytes, which only POSIX file systems allow, is
// shown escaped in the message that refuses it.
#include <gtest/gtest.h>

#include <string>

#include "catalogues/dat_file.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

TEST(DatFileNames, ControlBytesInTheNameAreEscaped)
{
    const TempTree tree;
    tree.file("bad\x1b[2J.dat", "nothing here");
    try {
        catalogues::load_dat_file(tree.path("bad\x1b[2J.dat"));
        FAIL() << "read";
    } catch (const catalogues::DatFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
        EXPECT_NE(message.find("bad\\x1B[2J.dat: line 1: not a DAT file"), std::string::npos) << message;
    }
}

} // namespace
} // namespace qvr::test

// Windows' UTF-16 arguments as the UTF-8 argv the program reads: names
// beyond ASCII whole, a lone surrogate kept so its file still opens, and
// argv laid out as main's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/utf8_arguments.hpp"

namespace qvr {
namespace {

TEST(Utf8Arguments, EachArgumentArrivesAsUtf8InMainsLayout)
{
    const std::vector<std::u16string> wide{
        u"qvrinfo.exe",
        u"C:\\Users\\J\u00f6rg\\\u30b2\u30fc\u30e0\\\U0001F3AE.z64",
        std::u16string{u'x', char16_t(0xDC01), u'.', u'v', u'6', u'4'},
        u"",
    };
    Utf8Arguments arguments(wide);
    ASSERT_EQ(arguments.argc(), 4);
    char** argv = arguments.argv();
    EXPECT_STREQ(argv[0], "qvrinfo.exe");
    EXPECT_STREQ(argv[1], "C:\\Users\\J\xc3\xb6rg\\\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\\\xf0\x9f\x8e\xae.z64");
    EXPECT_STREQ(argv[2], "x\xed\xb0\x81.v64");
    EXPECT_STREQ(argv[3], "");
    EXPECT_EQ(argv[4], nullptr);
}

TEST(Utf8Arguments, ManyArgumentsKeepTheirPlaces)
{
    // Enough that the strings would move if the pointers were taken early.
    std::vector<std::u16string> wide;
    wide.reserve(100);
    for (int i = 0; i < 100; ++i)
        wide.push_back(u"file-" + std::u16string(static_cast<std::size_t>(i), u'\u00e9'));
    Utf8Arguments arguments(wide);
    ASSERT_EQ(arguments.argc(), 100);
    for (int i = 0; i < 100; ++i) {
        std::string expected = "file-";
        for (int k = 0; k < i; ++k)
            expected += "\xc3\xa9";
        EXPECT_EQ(arguments.argv()[i], expected);
    }
}

} // namespace
} // namespace qvr

// The path texts of the browse buttons and the work directory.
#include "settings/path_text.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

TEST(PathText, BrowseStartDirectory) {
    struct Case {
        const char* path;
        bool keep;
        const char* want;
    };
    const Case cases[] = {
        {"C:\\Tools\\filer.exe", false, "C:\\Tools"},
        {"C:\\Tools\\filer.exe", true, "C:\\Tools\\"},
        {"C:\\filer.exe", false, "C:\\"},          // "C:" is too short: the backslash comes back
        {"C:\\filer.exe", true, "C:\\"},
        {"D:", false, "D:\\"},
        {"", false, "\\"},
        {"", true, "\\"},
        {"filer.exe", false, "filer.exe"},         // no backslash: nothing cut
        // 表 is 0x95 0x5C: its trail byte is not a separator.
        {"C:\\表\\a.exe", false, "C:\\表"},
        {"C:\\表", false, "C:\\"},
        {"C:\\ソ表", true, "C:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char buffer[1024];
        BrowseStartDirectory(c.path, c.keep, buffer, sizeof buffer);
        EXPECT_STREQ(c.want, buffer);
    }
}

TEST(PathText, BrowseStartDirectoryOfAnOverlongPathFitsItsBuffer) {
    const std::string dir = "C:\\" + std::string(1000, 'd') + "\\";
    char buffer[1024];
    BrowseStartDirectory((dir + std::string(3000, 'x')).c_str(), true, buffer, sizeof buffer);
    EXPECT_EQ(dir, buffer);
    BrowseStartDirectory(("C:\\" + std::string(3000, 'x')).c_str(), false, buffer, sizeof buffer);
    EXPECT_STREQ("C:\\", buffer);
}

TEST(PathText, TrimWorkDirectory) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"D:\\TEMP\\", "D:\\TEMP"}, {"D:\\TEMP", "D:\\TEMP"}, {"D:\\", "D:\\"},
        {"\\\\", "\\\\"},           {"C:\\a\\", "C:\\a"},     {"C:\\表", "C:\\表"},   // trail byte 0x5C stays
        {"C:\\表\\", "C:\\表"},     {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char buffer[64];
        std::strcpy(buffer, c.path);
        TrimWorkDirectory(buffer);
        EXPECT_STREQ(c.want, buffer);
    }
}

TEST(PathText, CopyWholeChars) {
    struct Case {
        std::string text;
        size_t size;
        std::string want;
    };
    const Case cases[] = {
        {"abcdef", 4, "abc"}, {"ab表", 4, "ab"}, {"ab表", 5, "ab表"}, {"表表", 4, "表"}, {"", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        CopyWholeChars(buffer, c.size, c.text.c_str());
        EXPECT_EQ(c.want, buffer);
    }
}

}  // namespace

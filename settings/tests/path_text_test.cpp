// The start directory of the browse buttons.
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

}  // namespace

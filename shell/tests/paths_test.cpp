/*
 * Runs the path edits over tables of input and expected text, mixing drive roots, paths with and
 * without a closing backslash, and names ending in 表. That character makes a plain byte search for
 * the backslash fail, so it appears in each test. The buffer limits of AppendBackslash and
 * JoinPath are tried on both sides.
 */
#include "shell/paths.h"
#include "engine/state.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {
struct EditCase {
    const char* in;
    const char* out;
};
// The edits write into their argument, so each literal is first copied to a writable buffer; the
// returned string is its own copy.
std::string Apply(void (*edit)(char*), const char* in) {
    char buffer[PathBufferSize];
    std::strcpy(buffer, in);
    edit(buffer);
    return buffer;
}
}  // namespace

// "表" is 0x95 0x5C in code page 932: its trail byte is the backslash code.
TEST(Paths, ParentDirectory) {
    const EditCase cases[] = {
        {"D:\\DATA\\A\\", "D:\\DATA\\"},
        {"D:\\DATA\\", "D:\\"},
        {"D:\\", "D:\\"},
        {"C:\\表\\", "C:\\"},
        {"C:\\A\\表\\", "C:\\A\\"},
        {"C:\\表\\B\\", "C:\\表\\"},
    };
    for (const EditCase& c : cases) EXPECT_EQ(Apply(ParentDirectory, c.in), c.out) << c.in;
}

TEST(Paths, TrimAndCut) {
    // C:\表 ends in the backslash's byte yet must stay whole, as that byte belongs to the
    // character.
    const EditCase trims[] = {
        {"D:\\DATA\\", "D:\\DATA"}, {"D:\\", "D:\\"}, {"D:\\DATA", "D:\\DATA"}, {"C:\\表", "C:\\表"},
    };
    for (const EditCase& c : trims) EXPECT_EQ(Apply(TrimTrailingBackslash, c.in), c.out) << c.in;
    const EditCase cuts[] = {
        {"D:\\DATA\\winchk.$$$", "D:\\DATA\\"}, {"D:\\winchk.$$$", "D:\\"}, {"C:\\A\\表", "C:\\A\\"},
        {"C:\\表\\x", "C:\\表\\"},
    };
    for (const EditCase& c : cuts) EXPECT_EQ(Apply(CutAfterLastBackslash, c.in), c.out) << c.in;
}

TEST(Paths, AppendBackslash) {
    const EditCase cases[] = {
        {"D:\\DATA", "D:\\DATA\\"}, {"D:\\", "D:\\"}, {"D:\\DATA\\", "D:\\DATA\\"}, {"C:\\表", "C:\\表\\"},
    };
    for (const EditCase& c : cases) {
        char buffer[PathBufferSize];
        std::strcpy(buffer, c.in);
        EXPECT_TRUE(AppendBackslash(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    // Seven characters and the terminator take all 8 bytes; a backslash would need 9, and the text
    // must come back unchanged.
    char full[8] = "C:\\ABCD";   // no room for one more character
    EXPECT_FALSE(AppendBackslash(full, sizeof full));
    EXPECT_STREQ(full, "C:\\ABCD");
}

TEST(Paths, LastComponentAndJoin) {
    EXPECT_STREQ(LastComponent("C:\\A\\BB"), "BB");
    EXPECT_STREQ(LastComponent("\\."), ".");
    EXPECT_STREQ(LastComponent("C:\\A\\表"), "表");
    EXPECT_STREQ(LastComponent("NAME"), "NAME");

    char out[PathBufferSize];
    ASSERT_TRUE(JoinPath(out, "C:\\A\\", "表"));
    EXPECT_STREQ(out, "C:\\A\\表");
    std::string dir = "C:\\" + std::string(1000, 'd') + "\\";   // 1004 characters
    EXPECT_TRUE(JoinPath(out, dir.c_str(), std::string(18, 'n').c_str()));   // 1022 + backslash fits
    // 1004 + 19 is 1023 characters, which would fit alone but leave no place for a backslash.
    EXPECT_FALSE(JoinPath(out, dir.c_str(), std::string(19, 'n').c_str()));
}

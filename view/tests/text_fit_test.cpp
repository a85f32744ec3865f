#include "view/text_fit.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// A stand-in font: every byte 7 pixels wide, so a double-byte character is 14 and "…" is 14.
int32_t SevenPerByte(void*, const char* text) { return 7 * static_cast<int32_t>(std::strlen(text)); }

TEST(TextFit, ANameWiderThanItsColumnIsCutBetweenCharacters) {
    struct Case {
        const char* text;
        int32_t width;
        const char* shown;
        bool cut;
    } cases[] = {
        {"abc", 21, "abc", false},
        {"abc", 500, "abc", false},
        {"abcdef", 35, "abc…", true},
        {"abcdef", 41, "abc…", true},
        {"abcdef", 14, "…", true},
        {"abcdef", 13, "", true},
        // Byte by byte, 35 pixels would take 表 and the lead byte of 示.
        {"表示設定", 35, "表…", true},
        {"表示設定", 42, "表示…", true},
        {"表示設定", 56, "表示設定", false},
        // 表 ends in 0x5C and ソ in 0x5C too: neither is a place to cut.
        {"a表ソbc", 42, "a表…", true},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(FitText932(c.text, c.width, SevenPerByte, nullptr, out, sizeof out), c.cut) << c.text << " " << c.width;
        EXPECT_STREQ(out, c.shown) << c.text << " " << c.width;
    }
}

TEST(TextFit, TheCutTextKeepsToItsBuffer) {
    char out[6];
    EXPECT_TRUE(FitText932("abcdefgh", 1000, SevenPerByte, nullptr, out, sizeof out));
    EXPECT_STREQ(out, "abc…");
    EXPECT_TRUE(FitText932("表示設定", 1000, SevenPerByte, nullptr, out, sizeof out));
    EXPECT_STREQ(out, "表…");
}

}  // namespace

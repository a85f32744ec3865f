/*
 * Checks that a backslash search and upper-casing in code page 932 step over whole characters, and
 * that literals here are compiled into that code page.
 */
#include "engine/cp932.h"
#include <gtest/gtest.h>
#include <cstring>

// "表" is 0x95 0x5C and "ソ" is 0x83 0x5C: their trail bytes look like a backslash.
TEST(Cp932, LastBackslashSkipsTrailBytes) {
    struct Case { const char* text; int expected; } cases[] = {
        {"C:\\DATA\\表", 7},
        {"C:\\表", 2},
        {"C:\\ソフト\\能力", 9},
        {"表ソ能", -1},
        {"", -1},
        {"\\", 0},
    };
    for (const Case& c : cases) {
        const char* p = FindLastChar932(c.text, '\\');
        int at = p ? static_cast<int>(p - c.text) : -1;
        EXPECT_EQ(at, c.expected) << c.text;
    }
}

// UTF-8 would store 表 in three bytes without a 0x5C, and the other tests would meet no misleading
// trail byte.
TEST(Cp932, SourceLiteralsAreCp932) {
    EXPECT_EQ(std::strlen("表"), 2u);
    EXPECT_EQ(static_cast<unsigned char>("表"[0]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>("表"[1]), 0x5C);
}

TEST(Cp932, UpperCaseLeavesDoubleByteCharactersAlone) {
    char text[] = "c:\\abc\\表a\\ソz";
    UpperCase932(text);
    EXPECT_STREQ(text, "C:\\ABC\\表A\\ソZ");
}

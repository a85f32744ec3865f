// The platform the Windows build runs on: code page and float rounding.
#include <windows.h>
#include <gtest/gtest.h>

TEST(Win32Platform, AnsiCodePageIs932) {
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x95));
}

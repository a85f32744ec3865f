/*
 * Checks the error line against literal expected strings: codes in the table, codes outside it
 * with and without a system text, and a buffer too short for the whole line.
 */
#include "shell/error_text.h"
#include <gtest/gtest.h>
#include <string>

TEST(ErrorText, LineForEachKindOfCode) {
    struct Case {
        // Each row holds the code, the system's text and the expected line; null and "" must give
        // the same result.
        uint32_t code;
        const char* systemText;
        const char* line;
    } cases[] = {
        {5, "", "ErrorCode=5 : Access is denied."},
        {2, "", "ErrorCode=2 : The system cannot find the file specified."},
        {3, "", "ErrorCode=3 : The system cannot find the path specified."},
        {145, "", "ErrorCode=145 : The directory is not empty."},
        {161, "", "ErrorCode=161 : The specified path is invalid."},
        {123, "", "ErrorCode=123 : The filename, directory name, or volume label syntax is incorrect."},
        // The table's text stands whatever the system says.
        {5, "アクセスが拒否されました。", "ErrorCode=5 : Access is denied."},
        // A code the table lacks takes the system's text, or keeps its number alone.
        {267, "ディレクトリ名が正しくありません。", "ErrorCode=267 : ディレクトリ名が正しくありません。"},
        {206, "", "ErrorCode=206"},
        {206, nullptr, "ErrorCode=206"},
        {1, "", "ErrorCode=1"},
        {0xE0000001u, "", "ErrorCode=-536870911"},
    };
    for (const Case& c : cases) {
        char line[1024];
        FormatErrorLine(line, sizeof line, c.code, c.systemText);
        EXPECT_STREQ(c.line, line) << c.code;
    }
}

TEST(ErrorText, ShortBufferIsCutNotOverrun) {
    // "ErrorCode=5" is 11 characters, so with the terminator it fills the 12 bytes exactly and
    // everything from " : " on is cut.
    char line[12];
    FormatErrorLine(line, sizeof line, 5, "");
    EXPECT_EQ(std::string("ErrorCode=5"), line);
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "unlha32/output_text.h"

namespace {

struct CutCase {
    const char* text;
    size_t size;            // bytes of the caller's buffer
    const char* expected;
};

// "cannot read C:\表\a": 表 is 0x95 0x5C, and its trail byte looks like a backslash.
const char ErrorWithKanji[] = "read C:\\\x95\x5C\\a";

TEST(OutputText, CutsOnlyBetweenCharacters) {
    const CutCase cases[] = {
        {ErrorWithKanji, sizeof ErrorWithKanji, ErrorWithKanji},   // fits exactly
        {ErrorWithKanji, 64, ErrorWithKanji},
        {ErrorWithKanji, 10, "read C:\\"},                          // 9 bytes would end on the lead byte
        {ErrorWithKanji, 11, "read C:\\\x95\x5C"},
        {ErrorWithKanji, 12, "read C:\\\x95\x5C\\"},
        {"\x95\x5C", 2, ""},
        {"abc", 1, ""},
        {"", 4, ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " of " << c.text);
        char out[80];
        std::memset(out, 'x', sizeof out);
        CopyOutputText(out, c.size, c.text);
        EXPECT_STREQ(c.expected, out);
        EXPECT_LT(std::strlen(out), c.size);
        // Nothing is written past the caller's buffer.
        EXPECT_EQ('x', out[c.size]);
    }
}

TEST(OutputText, LeavesAMissingBufferAlone) {
    CopyOutputText(nullptr, 16, "text");
    char out[4] = {'x', 'x', 'x', 'x'};
    CopyOutputText(out, 0, "text");
    EXPECT_EQ('x', out[0]);
}

}  // namespace

// The Font text: round trips and what a damaged value reads as.
#include "settings/font_text.h"
#include "settings/defaults.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The buffer has FontTextSize bytes, far more than a 32-byte face and thirteen numbers take, so
// nothing is cut here.
std::string Text(const LogFont& f) {
    char buffer[FontTextSize];
    FormatFontText(f, buffer, sizeof buffer);
    return buffer;
}

// Bounded by the field size, so a face without a terminator is not read past its end.
std::string Face(const LogFont& f) {
    return std::string(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName));
}

LogFont Font(int32_t h, int32_t w, int32_t e, int32_t o, int32_t wt, uint8_t i, uint8_t u,
             uint8_t s, uint8_t cs, uint8_t op, uint8_t cp, uint8_t q, uint8_t pf,
             const char* face) {
    LogFont f{h, w, e, o, wt, i, u, s, cs, op, cp, q, pf, {}};
    // Copies at most 31 bytes into a face already zeroed by the initializer, so it stays
    // terminated and its tail is zero, as ParseFontText leaves it.
    std::memcpy(f.lfFaceName, face, std::min(std::strlen(face), sizeof f.lfFaceName - 1));
    return f;
}

// The text comparison gives a readable failure; the byte comparison also catches leftovers behind
// the face's terminator, which the text cannot show.
void ExpectSameFont(const LogFont& want, const LogFont& got) {
    EXPECT_EQ(Text(want), Text(got));
    EXPECT_EQ(0, std::memcmp(&want, &got, sizeof want));
}

// The default exists both as a text and as a struct, so both directions are checked: formatting
// the struct and parsing the text.
TEST(FontText, DefaultTextIsTheDefaultFont) {
    EXPECT_STREQ("ＭＳ Ｐゴシック,-19 0 0 0 400 0 0 0 128 3 2 1 50", DefaultFontText);
    EXPECT_EQ(DefaultFontText, Text(DefaultFont));
    LogFont parsed{};
    ParseFontText(DefaultFontText, &parsed);
    ExpectSameFont(DefaultFont, parsed);
}

TEST(FontText, RoundTrip) {
    // The third case takes the fields to their limits: the largest and smallest 32-bit height and
    // width, and bytes of 255. The smallest is spelled as a subtraction because 2147483648 does
    // not fit an int.
    const LogFont cases[] = {
        DefaultFont,
        Font(-12, 0, 0, 0, 700, 1, 1, 1, 0, 0, 0, 0, 0, "Arial"),
        Font(2147483647, -2147483647 - 1, 900, -900, 1000, 255, 0, 0, 255, 255, 255, 255, 255, "x"),
        Font(-19, 0, 0, 0, 400, 0, 0, 0, 128, 3, 2, 1, 50, ""),
        // 31 bytes: the longest face a LOGFONTA holds.
        Font(-16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"),
        // A face with a double-byte character whose trail byte is a backslash.
        Font(-16, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "表示 ゴシック"),
    };
    for (const LogFont& f : cases) {
        SCOPED_TRACE(Text(f));
        // Starts from other values, so a field the parser skipped or bytes left of the old face
        // show up as a difference.
        LogFont parsed = Font(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "junk");
        ParseFontText(Text(f).c_str(), &parsed);
        ExpectSameFont(f, parsed);
    }
}

// A face name filling all 32 bytes, without a terminator, still formats as 32 bytes at most.
TEST(FontText, UnterminatedFaceFormatsWithinItsField) {
    LogFont f = DefaultFont;
    std::memset(f.lfFaceName, 'A', sizeof f.lfFaceName);
    // All 32 bytes appear, and the comma follows directly: the read did not run on into memory
    // behind the face.
    EXPECT_EQ(std::string(32, 'A') + ",-19 0 0 0 400 0 0 0 128 3 2 1 50", Text(f));
}

TEST(FontText, FormatCutsToItsBuffer) {
    char small[8];
    // Filled with x, so the length below comes out as 7 only if the terminator was written in the
    // last byte.
    std::memset(small, 'x', sizeof small);
    FormatFontText(DefaultFont, small, sizeof small);
    EXPECT_EQ(7u, std::strlen(small));
}

// Each damaged text starts from the default font; what it reads as.
struct BadCase {
    const char* name;
    std::string text;
    std::string face;
    std::string numbers;   // the thirteen fields afterwards, as the text formats them
};

// Bad input has two outcomes: text that is no number ends the reading, while a number out of range
// skips only its own field.
TEST(FontText, DamagedTextsKeepWhatCannotBeRead) {
    const std::string defaults = "-19 0 0 0 400 0 0 0 128 3 2 1 50";
    // 170 bytes, which puts the comma that follows beyond the 160 that are searched.
    const std::string long160(170, 'F');
    // In the huge digits row the forty nines are clamped and rejected, so the height stays -19,
    // yet the 5 still reaches the width. In the trailing garbage row reading stops at "abc", so
    // the 5 is never reached. The rows with the comma at bytes 159 and 160 mark the two sides of
    // the search limit.
    const BadCase cases[] = {
        {"empty", "", "", defaults},
        {"face only, comma", "Arial,", "Arial", defaults},
        {"face only, no comma", "Arial", "Arial", defaults},
        {"first numbers only", "Arial,-12 3", "Arial", "-12 3 0 0 400 0 0 0 128 3 2 1 50"},
        {"non-numeric stops the reading", "Arial,-12 x 5 5", "Arial", "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
        {"trailing garbage after a number", "Arial,-12abc 5", "Arial", "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
        {"extra blanks", "Arial,  -12   1 2 3 700 1 0 0 0 1 2 3 4", "Arial", "-12 1 2 3 700 1 0 0 0 1 2 3 4"},
        {"byte out of range keeps its default", "Arial,-12 0 0 0 700 256 1 0 999 1 2 3 4", "Arial",
         "-12 0 0 0 700 0 1 0 128 1 2 3 4"},
        // 256 is a byte of 0 when cut to eight bits: it must not pass for one.
        {"byte of 256 keeps its default", "Arial,-12 0 0 0 700 0 0 0 256 1 2 256 4", "Arial",
         "-12 0 0 0 700 0 0 0 128 1 2 1 4"},
        {"negative byte keeps its default", "Arial,-12 0 0 0 700 0 0 0 -1 1 2 3 4", "Arial",
         "-12 0 0 0 700 0 0 0 128 1 2 3 4"},
        {"word out of range keeps its default", "Arial,99999999999 0 0 0 700 0 0 0 0 1 2 3 4", "Arial",
         "-19 0 0 0 700 0 0 0 0 1 2 3 4"},
        {"huge digits", "Arial," + std::string(40, '9') + " 5", "Arial", "-19 5 0 0 400 0 0 0 128 3 2 1 50"},
        {"too many numbers", "Arial,1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", "Arial", "1 2 3 4 5 6 7 8 9 10 11 12 13"},
        {"face cut to 31 bytes", std::string(40, 'A') + ",-12", std::string(31, 'A'), "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
        // 30 ASCII bytes and a double-byte character do not fit 31: the character goes whole.
        {"face cut on a character boundary", std::string(30, 'A') + "表,-12", std::string(30, 'A'),
         "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
        {"no comma within 160 bytes", long160 + ",-12 0 0 0 700", std::string(31, 'F'), defaults},
        {"comma at byte 159", std::string(159, 'G') + ",-12", std::string(31, 'G'), "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
        {"comma at byte 160 is too far", std::string(160, 'H') + ",-12", std::string(31, 'H'), defaults},
        {"lone lead byte before the comma", std::string("Ab\x95,-12"), "Ab", "-12 0 0 0 400 0 0 0 128 3 2 1 50"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh default font for each case, so nothing carries over from the one before.
        LogFont f = DefaultFont;
        ParseFontText(c.text.c_str(), &f);
        EXPECT_EQ(c.face, Face(f));
        // Whatever the input, the last byte stays zero, so the face is a terminated string.
        EXPECT_EQ('\0', f.lfFaceName[31]);
        std::string text = Text(f);
        // The face ends before the first comma of the input, so the first comma in the formatted
        // text is the separator and the rest is the thirteen numbers.
        EXPECT_EQ(c.numbers, text.substr(text.find(',') + 1));
    }
}

}  // namespace

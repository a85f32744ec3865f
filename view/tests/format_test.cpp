// The same tables run natively and under Wine: both builds must print the same digits.
#include "view/format.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {

// The longest text here is UINT64_MAX with its commas, 26 characters, so FormatBufferSize must be
// at least 27.
std::string Decimal(uint64_t v, bool grouped) {
    char out[FormatBufferSize];
    FormatDecimal(v, grouped, out);
    return out;
}

std::string SizeCell(uint64_t bytes, int unit) {
    char out[FormatBufferSize];
    FormatSizeCell(bytes, unit, out);
    return out;
}

std::string Scaled(uint64_t bytes) {
    char out[FormatBufferSize];
    FormatScaledSize(bytes, out);
    return out;
}

// Uses the format string of the list's ratio cell (view/row_text.cpp), so the cases below check
// the digits a row shows.
std::string Percent(float ratio) {
    char out[FormatBufferSize];
    std::snprintf(out, sizeof out, "%3.2f%%", static_cast<double>(ratio));
    return out;
}

}  // namespace

TEST(FormatDecimal, DigitsAndGroups) {
    struct Case { uint64_t value; bool grouped; const char* text; };
    // Groups are counted from the right: 999 has no comma yet, 1000 has the first, and 12345 and
    // 123456 cover leading groups of two and three digits.
    const Case cases[] = {
        {0, true, "0"},
        {0, false, "0"},
        {7, true, "7"},
        {999, true, "999"},
        {1000, true, "1,000"},
        {12345, true, "12,345"},
        {123456, true, "123,456"},
        {1234567, true, "1,234,567"},
        {1234567, false, "1234567"},
        {1000000000000ull, true, "1,000,000,000,000"},
        {UINT64_MAX, true, "18,446,744,073,709,551,615"},
        {UINT64_MAX, false, "18446744073709551615"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal(c.value, c.grouped), c.text) << c.value << " grouped " << c.grouped;
}

TEST(RoundHalfUp, FirstDecimalDigitDecides) {
    struct Case { double x; uint64_t whole; };
    // 2.45 gives 2 because the 4 decides; the 5 behind it is not carried into it first. Near 1e15
    // a double moves in steps of 0.125, so the .5 and .25 are held exactly and must still be told
    // apart. A negative value gives 0, since the result is unsigned.
    const Case cases[] = {
        {0.0, 0},
        {0.49, 0},
        {0.5, 1},
        {2.45, 2},
        {2.5, 3},
        {1023.6, 1024},
        {2.9999999999999996, 3},           // x * 10 would round to 30 and lose the 9
        {214748364.8, 214748365},          // x * 10 passes 2^31
        {2147483647.5, 2147483648ull},
        {4294967296.5, 4294967297ull},     // past 32 bits altogether
        {1e15 + 0.5, 1000000000000001ull},
        {1e15 + 0.25, 1000000000000000ull},
        {18014398509481984.0, 18014398509481984ull},  // 2^54, no fraction left
        {-1.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.whole) << c.x;
}

TEST(FormatSizeCell, EachUnit) {
    struct Case { uint64_t bytes; int unit; const char* text; };
    // Half a unit rounds up: 511 / 1024 is just under 0.5 and gives 0K, 512 gives 1K, and 1536 is
    // 1.5 and gives 2K. UINT64_MAX becomes 2^64 in single precision, so its kilobytes are exactly
    // 2^54 and its megabytes 2^44. Bytes do not pass through floating point and keep each digit.
    const Case cases[] = {
        {0, UnitByte, "0"},
        {1234567, UnitByte, "1,234,567"},
        {UINT64_MAX, UnitByte, "18,446,744,073,709,551,615"},
        {0, UnitKiloByte, "0K"},
        {511, UnitKiloByte, "0K"},
        {512, UnitKiloByte, "1K"},
        {1535, UnitKiloByte, "1K"},
        {1536, UnitKiloByte, "2K"},
        {1048576, UnitKiloByte, "1,024K"},
        // Single precision first: 16,777,727 becomes 16,777,728, exactly 16,384.5 K.
        {16777727, UnitKiloByte, "16,385K"},
        {322122547200ull, UnitKiloByte, "314,572,800K"},   // 300 GiB
        {UINT64_MAX, UnitKiloByte, "18,014,398,509,481,984K"},
        {0, UnitMegaByte, "0M"},
        {10485760, UnitMegaByte, "10M"},
        {1572863, UnitMegaByte, "1M"},
        {1572864, UnitMegaByte, "2M"},
        {UINT64_MAX, UnitMegaByte, "17,592,186,044,416M"},
        {1234, 0, "1,234"},          // an unknown unit from a damaged setting shows bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeCell(c.bytes, c.unit), c.text) << c.bytes << " unit " << c.unit;
}

TEST(FormatChangeCell, SignedInTheUnitOrNew) {
    // isNew wins over the amount, even over 0. The sign comes from the unrounded change, so -500
    // bytes keep their minus although they round to 0K, while a true 0 has no sign. The magnitude
    // of INT64_MIN does not fit an int64_t, so it has to be formed as an unsigned number.
    struct Case {
        int64_t change;
        bool isNew;
        int unit;
        const char* cell;
    } cases[] = {
        {1234, false, UnitByte, "+1,234"},
        {-56, false, UnitByte, "-56"},
        {0, false, UnitByte, "0"},
        {700, true, UnitByte, "new"},
        {0, true, UnitKiloByte, "new"},
        {3000, false, UnitKiloByte, "+3K"},
        {-500, false, UnitKiloByte, "-0K"},   // shrunk by less than half a kilobyte
        {0, false, UnitKiloByte, "0K"},
        {-3 * 1048576LL, false, UnitMegaByte, "-3M"},
        {INT64_MIN, false, UnitByte, "-9,223,372,036,854,775,808"},
        {INT64_MAX, false, UnitByte, "+9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        char out[FormatBufferSize];
        FormatChangeCell(c.change, c.isNew, c.unit, out);
        EXPECT_STREQ(out, c.cell) << c.change;
    }
}

TEST(RatioPercent, PrintedAndTruncated) {
    struct Case { uint64_t value, base; const char* text; int whole; };
    // A base of 0 gives 0 and no division. 99996 of 100000 is 99.996, which prints as 100.00%
    // while the bar's whole number is 99: printing rounds, the cast truncates. The exact halves go
    // to the even digit, so 0.125 prints as 0.12.
    const Case cases[] = {
        {0, 0, "0.00%", 0},
        {5, 0, "0.00%", 0},
        {0, 100, "0.00%", 0},
        {1, 4, "25.00%", 25},
        {11, 200, "5.50%", 5},
        {1, 3, "33.33%", 33},
        {1235, 10000, "12.35%", 12},
        {100, 100, "100.00%", 100},
        {99996, 100000, "100.00%", 99},
        // 2^24 + 1 is 2^24 in single precision: just under 100, so the bar is 99.
        {16777217, 16777217, "100.00%", 99},
        {3ull << 30, 4ull << 30, "75.00%", 75},
        {UINT64_MAX, UINT64_MAX, "100.00%", 100},
        // Exact halves in binary (0.125, 15.125): both builds' printf must agree.
        {1, 800, "0.12%", 0},
        {121, 800, "15.12%", 15},
    };
    for (const Case& c : cases) {
        float r = RatioPercent(c.value, c.base);
        EXPECT_EQ(Percent(r), c.text) << c.value << " / " << c.base;
        // A plain cast is enough because these ratios stay within 0 to 100; the list itself clamps
        // larger ones first.
        EXPECT_EQ(static_cast<int>(r), c.whole) << c.value << " / " << c.base;
    }
}

TEST(FormatScaledSize, UnitChosenBeforeRounding) {
    struct Case { uint64_t bytes; const char* text; };
    // 1048500 bytes are below a megabyte, so the unit is KB before 1023.93 rounds up to 1024KB. TB
    // is the largest unit: UINT64_MAX counts as 2^64, which is 2^24 TB, printed without grouping.
    const Case cases[] = {
        {0, "0B"},
        {512, "512B"},
        {1023, "1023B"},
        {1024, "1KB"},
        {1536, "2KB"},
        {1048000, "1023KB"},
        {1048500, "1024KB"},
        {1048576, "1MB"},
        {16777217, "16MB"},
        {327155712, "312MB"},
        {1073741823, "1GB"},          // 2^30 - 1 is 2^30 in single precision
        {2147483648ull, "2GB"},
        {1099511627776ull, "1TB"},
        {1649267441664ull, "2TB"},    // 1.5 TiB
        {UINT64_MAX, "16777216TB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Scaled(c.bytes), c.text) << c.bytes;
}

// The names of the kept scans and which of them go once another is kept.
#include "reports/kept_scans.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every part has a fixed width, filled up with zeros: 45 milliseconds become 045. Comparing the
// texts therefore compares the times. Without the zeros May as "5" would sort after December as
// "12".
TEST(KeptScanNames, ANameCarriesTheRootsHashAndATimeThatSortsAsTheTimesDo) {
    const TrueText name = KeptScanName(0x0a1b2c3d, KeptStamp{2024, 5, 6, 7, 8, 9, 45});
    EXPECT_EQ(name, u"0a1b2c3d-20240506-070809-045.csv");
    uint32_t hash = 0;
    std::string time;
    ASSERT_TRUE(ParseKeptScanName(name.data(), name.size(), &hash, &time));
    EXPECT_EQ(hash, 0x0a1b2c3du);
    EXPECT_EQ(time, "20240506-070809-045");
    const TrueText later = KeptScanName(0x0a1b2c3d, KeptStamp{2024, 12, 6, 7, 8, 9, 5});
    std::string laterTime;
    ASSERT_TRUE(ParseKeptScanName(later.data(), later.size(), &hash, &laterTime));
    EXPECT_LT(time, laterTime);
}

// The form has to fit to the letter: lower-case hex digits, hyphens at their places, the full
// count of digits, ".csv" in lower case and nothing behind it. Names of other files in the same
// folder are thus not taken for kept scans.
TEST(KeptScanNames, NoOtherNameIsTakenForOne) {
    const char16_t* const others[] = {
        u"0a1b2c3d-20240506-070809-045.CSV",  u"0A1B2C3D-20240506-070809-045.csv",
        u"0a1b2c3-20240506-070809-045.csv",   u"0a1b2c3d-2024056-070809-045.csv",
        u"0a1b2c3d-20240506-070809-045.csv ", u"0a1b2c3d_20240506-070809-045.csv",
        u"0a1b2c3d-20240506_070809-045.csv",  u"0a1b2c3d-20240506-070809_045.csv",
        u"0a1b2c3d-2024x506-070809-045.csv",  u"0a1b2c3g-20240506-070809-045.csv",
        u"0a1b2c3d-20240506-070809-045.tmp",  u"report.csv",
        u"kestrel-scan-0000abcd-00000001.tmp",
    };
    for (const char16_t* name : others) {
        TrueText text = name;
        uint32_t hash = 0;
        std::string time;
        // The names are plain ASCII, so narrowing each character to a byte for the message loses
        // nothing.
        EXPECT_FALSE(ParseKeptScanName(text.data(), text.size(), &hash, &time)) << std::string(text.begin(), text.end());
    }
}

// Letter case counts here, so one directory spelt in two ways gets two hashes, although
// SameScanRoot would take the two paths as equal.
TEST(KeptScanNames, TheHashIsOfTheTruePathAsItIsSpelt) {
    EXPECT_EQ(KeptRootHash(""), 2166136261u);   // FNV-1a's offset: the same on every build
    EXPECT_EQ(KeptRootHash("a"), 0xe40c292cu);
    EXPECT_NE(KeptRootHash("C:\\Work"), KeptRootHash("C:\\WORK"));
    EXPECT_NE(KeptRootHash("C:\\caf\xC3\xA9"), KeptRootHash("C:\\cafe"));
}

const uint64_t MB = 1024 * 1024;

// The short time serves as the name as well. Times are compared as text, so "6" is newer than "5".
KeptScan Scan(const char* time, uint64_t bytes, bool ofRoot) {
    std::string t = time;
    return KeptScan{TrueText(t.begin(), t.end()), t, bytes, ofRoot};
}

// The result holds indexes into the list as it was given, which need not be sorted: in the second
// case the oldest scan, "1", stands at index 2.
TEST(KeptScansToRemove, TheNewestFiveOfTheRootAndTwoHundredMegabytesInAll) {
    struct Case {
        const char* label;
        std::vector<KeptScan> scans;
        std::vector<size_t> removed;   // newest first
    };
    // The limit counts exact bytes: 100 + 60 + 40 MB stay, and one byte more removes the oldest.
    // The 201 MB scan goes by itself, and the 200 MB behind it stay. In the case after it the
    // root's sixth scan, of 60 MB, goes by the count of five; that leaves little over 160 MB, so
    // the oldest scan stays, though with all of them the sum would be over 220 MB.
    const Case cases[] = {
        {"five of the root stay", {Scan("5", 1, true), Scan("4", 1, true), Scan("3", 1, true), Scan("2", 1, true),
                                   Scan("1", 1, true)}, {}},
        {"the sixth oldest goes", {Scan("2", 1, true), Scan("6", 1, true), Scan("1", 1, true), Scan("5", 1, true),
                                   Scan("4", 1, true), Scan("3", 1, true)}, {2}},
        {"other roots' scans are not counted as the root's",
         {Scan("9", 1, false), Scan("8", 1, false), Scan("7", 1, false), Scan("6", 1, false), Scan("5", 1, false),
          Scan("4", 1, false), Scan("3", 1, true)}, {}},
        {"within the limit nothing goes", {Scan("3", 100 * MB, true), Scan("2", 60 * MB, false),
                                           Scan("1", 40 * MB, false)}, {}},
        {"over it the oldest go first, whoever's they are",
         {Scan("3", 100 * MB, true), Scan("2", 60 * MB, true), Scan("1", 40 * MB + 1, false)}, {2}},
        {"as many as it takes", {Scan("4", 150 * MB, true), Scan("3", 10 * MB, false), Scan("2", 30 * MB, false),
                                 Scan("1", 30 * MB, false)}, {3}},
        {"one too large for the limit alone goes, and only it",
         {Scan("3", 201 * MB, true), Scan("2", 100 * MB, false), Scan("1", 100 * MB, false)}, {0}},
        {"the sixth of the root gone first makes room",
         {Scan("7", 150 * MB, true), Scan("6", 1, true), Scan("5", 1, true), Scan("4", 1, true), Scan("3", 1, true),
          Scan("2", 60 * MB, true), Scan("1", 10 * MB, false)}, {5}},
        {"nothing kept", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeptScansToRemove(c.scans), c.removed) << c.label;
}

}  // namespace

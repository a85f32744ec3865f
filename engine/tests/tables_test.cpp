/*
 * Checks the directory and extension tables of a scan: how a key is cut from a file name, how
 * equal keys share a row, and how the tables grow, empty, stop on the abort flag and behave when
 * memory runs out. The tests fill the global DirTab and ExtTab through AppendDirRow and
 * TallyExtension, then read the rows, which start at index 1. Two replaceable hooks lie beneath:
 * Locale gives the comparison and its sort key, TableMemory gives the blocks. Where texts compare
 * equal, the keys they give should be equal too, and several tests bend that pairing to exercise
 * the lookup.
 */
#include "engine/ext_index.h"
#include "engine/path932.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "scan_fixture.h"
#include "testing/counted_memory.h"
#include <cstdlib>
#include <cstring>

namespace {

// Fails every request for more memory once armed; releases still work.
bool failAllocations = false;
// Behaves as realloc does: a refused request returns null and leaves the old block valid, so rows
// already stored stay readable.
void* FailingMemory(void* block, size_t bytes) {
    // Zero bytes means release. It is handled before the armed test and by free, because realloc
    // with a size of zero is not a portable way to free.
    if (bytes == 0) { std::free(block); return nullptr; }
    if (failAllocations) return nullptr;
    return std::realloc(block, bytes);
}

class TablesTest : public ScanFixture {
protected:
    void SetUp() override {
        ScanFixture::SetUp();
        // The flag is a global and a test may end with it armed, as the one for failed extension
        // growth does. Clearing it here keeps that failure out of the next test.
        failAllocations = false;
    }
};

struct KeyCase {
    const char* fileName;
    const char* key;
};

TEST_F(TablesTest, ExtensionKeys) {
    const KeyCase cases[] = {
        {"readme", "???"},
        {"notes.backup", "???"},
        {"a.tar.gz", "gz"},
        {".profile", "???"},
        {"x.TXT", "TXT"},
        {"ends.", ""},
        {"TOTAL.***", "***"},
        {"a.\x95\x5C" "c", "\x95\x5C" "c"},          // 表c: 3 bytes stay the key
        {"a.\x95\x5C\x83\x5C", "???"},               // 表ソ: 4 bytes
        {"\x83\x5C.txt", "txt"},                     // trail byte 0x5C in the stem
        {"\x94\x5C", "???"},                         // 能: no dot at all
        {"x.\x81\x45", "\x81\x45"},                  // ・ (0x81 0x45) holds no dot byte
        {"a.b\x82\x2E", "b\x82\x2E"},               // 0x2E after a lead byte is not a dot
    };
    for (const KeyCase& c : cases) {
        // Room for three bytes and the terminator. The filler makes a call that writes nothing
        // fail the comparison, even where an empty key is expected.
        char key[4] = "zzz";
        ExtensionKey(c.fileName, key);
        EXPECT_STREQ(key, c.key) << c.fileName;
    }
}

TEST_F(TablesTest, TallyMergesKeysAsLstrcmpiDoesAndKeepsTheFirstCase) {
    const struct { const char* name; uint64_t size; } files[] = {
        {"x.TXT", 10}, {"y.txt", 5}, {"z.Txt", 1}, {"readme", 7}, {"notes.backup", 3},
        {"a.c", 2}, {"b.C", 4}, {"e.", 9}, {"f.", 1}, {"g.h", 8}, {"p.Z", 6}, {"q.z", 2},
    };
    for (const auto& f : files) EXPECT_EQ(TallyExtension(&ExtTab, f.name, f.size, 1), 0);
    const struct { const char* text; uint32_t count; uint64_t size; } rows[] = {
        {"TXT", 3, 16}, {"???", 2, 10}, {"c", 2, 6}, {"", 2, 10}, {"h", 1, 8}, {"Z", 2, 8},
    };
    ASSERT_EQ(ExtTab.count, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        const ExtRecord& r = ExtTab.rows[i + 1];
        EXPECT_STREQ(r.text, rows[i].text) << i;
        EXPECT_EQ(r.count, rows[i].count) << i;
        EXPECT_EQ(r.size, rows[i].size) << i;
        // Each file was tallied with a gap of 1, so the gap sum must equal the file count.
        EXPECT_EQ(r.gap, rows[i].count) << i;
    }
}

TEST_F(TablesTest, LookupStillFindsRowsAfterTheyWereReordered) {
    for (const char* name : {"a.aaa", "b.bbb", "c.ccc", "d.\x95\x5C", "e.\x83\x5C"})
        TallyExtension(&ExtTab, name, 1, 0);
    // The two swaps turn the row order 1 2 3 4 5 into 3 4 1 2 5, as a sort might, without telling
    // the table. A lookup that trusted remembered row numbers would now count into the wrong row
    // or add a second one.
    std::swap(ExtTab.rows[1], ExtTab.rows[3]);
    std::swap(ExtTab.rows[4], ExtTab.rows[2]);
    for (const char* name : {"A.AAA", "B.BBB", "C.CCC", "x.\x95\x5C", "y.\x83\x5C"})
        TallyExtension(&ExtTab, name, 1, 0);
    ASSERT_EQ(ExtTab.count, 5u);
    // Each key was met once before the swaps and once after, so a count other than 2 means a
    // lookup went astray.
    for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(ExtTab.rows[i].count, 2u) << ExtTab.rows[i].text;
}

// A comparison like lstrcmpiA's where the prolonged sound mark (0x81 0x5B) repeats
// the letter before it, so "aa" and "a" + mark are equal; and its sort key, the text
// that comparison reads.
std::string MarkAwareText(const char* text) {
    std::string x = text;
    // Each pass replaces the two bytes of the first mark with one copy of the letter before it, so
    // "a" and two marks become "aaa" in two passes. A mark at the very start has nothing to
    // repeat; it stays and ends the loop.
    size_t mark;
    while ((mark = x.find("\x81\x5B")) != std::string::npos && mark > 0) x.replace(mark, 2, 1, x[mark - 1]);
    // Folding comes after the marks are expanded, so "A" + mark goes through "AA" to "aa".
    for (char& c : x) if (c >= 'A' && c <= 'Z') c += 32;
    return x;
}

// Compares the same text that MarkAwareKey hands out, so two texts are equal here exactly when
// their full keys are equal.
int MarkAwareCompare(const char* a, const char* b) {
    std::string x = MarkAwareText(a), y = MarkAwareText(b);
    return x == y ? 0 : (x < y ? -1 : 1);
}

// Returns the key's length with its terminator, 3 for "aa", or 0 for no key when the buffer is too
// small. A shortened key is not given, since it could make different texts look alike.
uint32_t MarkAwareKey(const char* text, char* key, uint32_t size) {
    std::string x = MarkAwareText(text);
    if (x.size() + 1 > size) return 0;
    std::memcpy(key, x.c_str(), x.size() + 1);
    return static_cast<uint32_t>(x.size() + 1);
}

TEST_F(TablesTest, KeysWithOtherBytesAreComparedByThePlatform) {
    // Works on a copy of the current rules, so only the comparison and its key change.
    LocaleRules ops = *Locale;
    ops.CompareNoCase = MarkAwareCompare;
    ops.NoCaseKey = MarkAwareKey;
    Locale = &ops;
    const struct { std::vector<const char*> files; std::vector<const char*> rows; } cases[] = {
        {{"1.aa", "2.a\x81\x5B", "3.AA"}, {"aa"}},
        {{"1.a\x81\x5B", "2.AA", "3.aa"}, {"a\x81\x5B"}},
        {{"1.b\x81\x5B", "2.aa", "3.bb", "4.a\x81\x5B"}, {"b\x81\x5B", "aa"}},
        {{"1.\x95\x5C", "2.\x95\x5C", "3.\x83\x5C"}, {"\x95\x5C", "\x83\x5C"}},
    };
    for (const auto& c : cases) {
        // Starting each case with empty tables makes the first file of the case decide the
        // spelling of its row.
        EmptyTables(&DirTab, &ExtTab);
        for (const char* f : c.files) TallyExtension(&ExtTab, f, 1, 0);
        ASSERT_EQ(ExtTab.count, c.rows.size()) << c.files[0];
        // The sum shows that no file was dropped or counted twice, whichever row it went to.
        uint32_t total = 0;
        for (uint32_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_STREQ(ExtTab.rows[i + 1].text, c.rows[i]);
            total += ExtTab.rows[i + 1].count;
        }
        EXPECT_EQ(total, c.files.size());
    }
}

// Keys that all hash alike, or that the platform cannot give, still find their own rows.
TEST_F(TablesTest, LookupHoldsWhenSortKeysCollideOrAreMissing) {
    const struct { const char* label; uint32_t (*key)(const char*, char*, uint32_t); } keyers[] = {
        {"one key for every text", [](const char*, char* key, uint32_t) -> uint32_t { key[0] = 'k'; return 1; }},
        {"no key at all", [](const char*, char*, uint32_t) -> uint32_t { return 0; }},
        {"no key for some texts", [](const char* text, char* key, uint32_t size) -> uint32_t {
             // Equal texts may differ in whether they have a key: "b" gets none, while "B" gives
             // the key "b". Both must still reach one row.
             return text[0] == 'b' ? 0 : MarkAwareKey(text, key, size); }},
    };
    for (const auto& keyer : keyers) {
        LocaleRules ops = *Locale;
        ops.CompareNoCase = MarkAwareCompare;
        ops.NoCaseKey = keyer.key;
        Locale = &ops;
        EmptyTables(&DirTab, &ExtTab);
        // Leaves the rows aa 3, b 2, 0x95 0x5C 2 and c 1, in that order.
        for (const char* f : {"1.aa", "2.b", "3.a\x81\x5B", "4.B", "5.\x95\x5C", "6.AA", "7.\x95\x5C", "8.c"})
            TallyExtension(&ExtTab, f, 1, 0);
        // After the swap b stands before aa. The next three files then add one each to aa, b and
        // c, giving 3, 4, 2 and 2, which is 11 for 11 files.
        std::swap(ExtTab.rows[1], ExtTab.rows[2]);   // as a sort leaves them
        for (const char* f : {"9.A\x81\x5B", "10.b", "11.C"}) TallyExtension(&ExtTab, f, 1, 0);
        const struct { const char* text; uint32_t count; } rows[] = {{"b", 3}, {"aa", 4}, {"\x95\x5C", 2}, {"c", 2}};
        ASSERT_EQ(ExtTab.count, 4u) << keyer.label;
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_STREQ(ExtTab.rows[i + 1].text, rows[i].text) << keyer.label;
            EXPECT_EQ(ExtTab.rows[i + 1].count, rows[i].count) << keyer.label << " " << rows[i].text;
        }
        // ops ends with this pass while Locale still points to it, so the host is installed again
        // before the next pass copies from Locale.
        InstallFakeHost();
    }
}

// A comparison that need not be transitive, as the platform's is not bound to be: the
// prolonged sound mark stands for any one letter, so "a" + mark equals both "aa" and "ab",
// which differ from each other.
bool LooseMarkEqual(const char* a, const char* b) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto mark = [](const char* p) { return p[0] == '\x81' && p[1] == '\x5B'; };
    // The two sides advance at different speeds: a mark takes two bytes where the letter it
    // matches takes one. Two marks facing each other fall through to the plain byte comparison and
    // match there.
    while (*a && *b) {
        if (mark(a) && letter(*b)) {
            a += 2;
            b += 1;
        } else if (mark(b) && letter(*a)) {
            a += 1;
            b += 2;
        } else if (FoldAscii932(*a) == FoldAscii932(*b)) {
            ++a;
            ++b;
        } else {
            return false;
        }
    }
    // Equal only if both texts ended together; "a" against "ab" stops with a terminator facing
    // 'b'.
    return *a == *b;
}

// Unequal texts are ordered by their raw bytes, so "aa" comes before "ab" while a mark form can
// equal both.
int LooseMarkCompare(const char* a, const char* b) {
    return LooseMarkEqual(a, b) ? 0 : (std::strcmp(a, b) < 0 ? -1 : 1);
}

// A key equal to several rows goes to the first of them in the table's order, as it stands
// then, and every row keeps the spelling of the file that made it: through the index (all
// texts hash alike) and through the search row by row (the platform gives no key).
TEST_F(TablesTest, AKeyEqualToSeveralRowsGoesToTheFirstOfThemInTheTablesOrder) {
    const struct { const char* label; uint32_t (*key)(const char*, char*, uint32_t); } keyers[] = {
        {"one key for every text", [](const char*, char* key, uint32_t) -> uint32_t { key[0] = 'k'; return 1; }},
        {"no key at all", [](const char*, char*, uint32_t) -> uint32_t { return 0; }},
    };
    for (const auto& keyer : keyers) {
        SCOPED_TRACE(keyer.label);
        LocaleRules ops = *Locale;
        ops.CompareNoCase = LooseMarkCompare;
        ops.NoCaseKey = keyer.key;
        Locale = &ops;
        EmptyTables(&DirTab, &ExtTab);
        // The fourth key equals both "ab" and "aa". It goes to "ab", which was met first and is
        // row 1, and adds no row.
        for (const char* f : {"1.ab", "2.aa", "3.cc", "4.a\x81\x5B"}) TallyExtension(&ExtTab, f, 1, 0);
        ASSERT_EQ(ExtTab.count, 3u);
        EXPECT_STREQ(ExtTab.rows[1].text, "ab");
        EXPECT_EQ(ExtTab.rows[1].count, 2u);
        EXPECT_EQ(ExtTab.rows[2].count, 1u);
        std::swap(ExtTab.rows[1], ExtTab.rows[2]);   // as a sort leaves them: aa, ab, cc
        // The same key in capitals now meets "aa" first, so the row it belongs to follows the
        // present order and not the earlier answer. Both rows end at 2.
        TallyExtension(&ExtTab, "5.A\x81\x5B", 1, 0);
        const struct { const char* text; uint32_t count; } rows[] = {{"aa", 2}, {"ab", 2}, {"cc", 1}};
        ASSERT_EQ(ExtTab.count, 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_STREQ(ExtTab.rows[i + 1].text, rows[i].text);
            EXPECT_EQ(ExtTab.rows[i + 1].count, rows[i].count) << rows[i].text;
        }
        InstallFakeHost();
    }
}

// The second round repeats the 3000 keys in capitals, so it must find every row of the first round
// and add none. The lower-case spelling stays, and row i + 1 holds i + i bytes.
TEST_F(TablesTest, ManyDistinctExtensionsEachGetOneRowInFirstMetOrder) {
    char name[16];
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3000; ++i) {
            std::snprintf(name, sizeof name, round ? "F.%03X" : "f.%03x", i);
            TallyExtension(&ExtTab, name, i, 0);
        }
    ASSERT_EQ(ExtTab.count, 3000u);
    for (int i = 0; i < 3000; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%03x", i);
        EXPECT_STREQ(ExtTab.rows[i + 1].text, text);
        EXPECT_EQ(ExtTab.rows[i + 1].count, 2u);
        EXPECT_EQ(ExtTab.rows[i + 1].size, 2u * i);
    }
}

// With the flag set both calls answer 0, not the -1 of a failure, and change nothing: no new row,
// and no further count on the key that already exists.
TEST_F(TablesTest, AbortFlagStopsBothAppends) {
    AppendDirRow(&DirTab, "C:\\A\\", 1, 1, 1, 1, 1);
    TallyExtension(&ExtTab, "a.txt", 1, 1);
    AbortFlag = true;
    EXPECT_EQ(AppendDirRow(&DirTab, "C:\\B\\", 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(TallyExtension(&ExtTab, "a.txt", 1, 1), 0);
    EXPECT_EQ(TallyExtension(&ExtTab, "b.new", 1, 1), 0);
    EXPECT_EQ(DirTab.count, 1u);
    EXPECT_EQ(ExtTab.count, 1u);
    EXPECT_EQ(ExtTab.rows[1].count, 1u);
}

TEST_F(TablesTest, AppendFillsOwnAndSubtreeAndEmptyingStartsAgainAtRowOne) {
    // Leaves used rows and names behind, so the checks below show that emptying really starts over
    // and old values do not shine through.
    for (int i = 0; i < 100; ++i) AppendDirRow(&DirTab, "C:\\SOME\\LONGER\\NAME\\", 2, 3, 4, 5, 6);
    EmptyTables(&DirTab, &ExtTab);
    EXPECT_EQ(DirTab.count, 0u);
    EXPECT_EQ(ExtTab.count, 0u);
    // The size of 2 to the 33rd does not fit in 32 bits, and the name holds a 0x5C that is a trail
    // byte. A new row starts with its subtree figures equal to its own.
    ASSERT_EQ(AppendDirRow(&DirTab, "C:\\\x95\x5C\\", 1, 7, 8, 1ull << 33, 9), 0);
    ASSERT_EQ(DirTab.count, 1u);
    const DirRecord& r = DirTab.rows[1];
    EXPECT_STREQ(r.name, "C:\\\x95\x5C\\");
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(r.subdirsOwn, 7u); EXPECT_EQ(r.subdirsTree, 7u);
    EXPECT_EQ(r.filesOwn, 8u);   EXPECT_EQ(r.filesTree, 8u);
    EXPECT_EQ(r.sizeOwn, 1ull << 33); EXPECT_EQ(r.sizeTree, 1ull << 33);
    EXPECT_EQ(r.gapOwn, 9u);     EXPECT_EQ(r.gapTree, 9u);
    // Row 0 takes up a place too, so the capacity must exceed the count by at least one.
    EXPECT_GE(DirTab.capacity, DirTab.count + 1);
    // Rows beyond count that the growth added are zero-filled.
    EXPECT_EQ(DirTab.rows[0].subdirsTree, 0u);
}

TEST_F(TablesTest, GrowthIsGeometricAndNewRowsAreZero) {
    uint32_t resizes = 0, capacity = DirTab.capacity;
    for (int i = 0; i < 100000; ++i) {
        AppendDirRow(&DirTab, "C:\\D\\", 1, 0, 0, 0, 0);
        if (DirTab.capacity != capacity) {
            ++resizes;
            capacity = DirTab.capacity;
            // Only a change of capacity brings new rows, so they are examined just then. The row
            // appended last is at count, and the unused ones begin after it.
            for (uint32_t k = DirTab.count + 1; k < capacity; ++k) {
                ASSERT_EQ(DirTab.rows[k].name, nullptr);
                ASSERT_EQ(DirTab.rows[k].sizeTree, 0u);
            }
        }
    }
    // Growth by a fixed step would need far more resizes for 100000 rows. The next check limits
    // the spare room to half the count plus 16, here a capacity of at most 150016.
    EXPECT_LT(resizes, 40u);
    EXPECT_LE(DirTab.capacity, DirTab.count + DirTab.count / 2 + 16);
}

// Losing a directory row is final: one message, the window destroyed, the abort flag set and the
// tables marked as released. The extension table answers the same shortage more mildly, as the
// next test shows.
TEST_F(TablesTest, FailedRowAllocationDestroysTheWindowAndStopsEverything) {
    AppendDirRow(&DirTab, "C:\\A\\", 1, 0, 0, 0, 0);
    TableMemory = FailingMemory;
    failAllocations = true;
    // Fill the current name block and row array so the next append must allocate.
    std::string longName(1000, 'N');
    int result = 0;
    // The loop ends at the first failure. The limit of 200 keeps it finite if no append ever needs
    // memory, and the check for -1 then fails.
    for (int i = 0; i < 200 && result == 0; ++i) result = AppendDirRow(&DirTab, longName.c_str(), 1, 0, 0, 0, 0);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(Fake().messages.size(), 1u);
    EXPECT_EQ(Fake().messages[0].first, MSG_NOMEMORY);
    EXPECT_EQ(Fake().events, std::vector<std::string>{"destroy"});
    EXPECT_TRUE(AbortFlag);
    EXPECT_TRUE(TablesReleased);
    uint32_t count = DirTab.count;
    failAllocations = false;
    AbortFlag = false;  // the caller clears it; the lost tables still refuse
    // TablesReleased alone must hold the append back here. It answers 0 and adds nothing, although
    // memory is available again.
    EXPECT_EQ(AppendDirRow(&DirTab, "C:\\B\\", 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(DirTab.count, count);
}

TEST_F(TablesTest, FailedExtensionGrowthLeavesTheTableAndTheWindow) {
    TallyExtension(&ExtTab, "a.one", 1, 0);
    TableMemory = FailingMemory;
    failAllocations = true;
    int result = 0;
    char name[16];
    // The numbers 0 to 99 are distinct keys of one or two bytes, so each call needs a new row
    // until growth is refused.
    for (int i = 0; i < 100 && result == 0; ++i) {
        std::snprintf(name, sizeof name, "f.%d", i);
        result = TallyExtension(&ExtTab, name, 1, 0);
    }
    EXPECT_EQ(result, -1);
    uint32_t count = ExtTab.count;
    // The last counted row is complete, so the refused key left no half-made row within the count.
    EXPECT_EQ(ExtTab.rows[count].count, 1u);
    EXPECT_EQ(Fake().messages.back().first, MSG_NOMEMORY);
    EXPECT_TRUE(Fake().events.empty());
    EXPECT_FALSE(AbortFlag);
    // Known keys still count without new memory.
    EXPECT_EQ(TallyExtension(&ExtTab, "b.ONE", 2, 0), 0);
    EXPECT_EQ(ExtTab.rows[1].count, 2u);
    EXPECT_EQ(ExtTab.count, count);
}

TEST_F(TablesTest, MissingExtensionStorageWarnsAtEachCall) {
    // Takes the storage away altogether, so even the first key has nowhere to go. Each call must
    // warn again and leave the count at 0.
    DestroyTables(&DirTab, &ExtTab);
    EXPECT_EQ(TallyExtension(&ExtTab, "a.txt", 1, 0), -1);
    EXPECT_EQ(TallyExtension(&ExtTab, "b.txt", 1, 0), -1);
    ASSERT_EQ(Fake().messages.size(), 2u);
    EXPECT_EQ(Fake().messages[1].first, MSG_NOMEMORY);
    EXPECT_EQ(ExtTab.count, 0u);
}

// The level is the number of real backslashes less the one of the drive root. A closing backslash
// counts, so "C:\A\B\C\" has 4 - 1 = 3, and a 0x5C that is a trail byte does not.
TEST_F(TablesTest, PathLevels) {
    const struct { const char* path; int level; } cases[] = {
        {"C:\\", 0},
        {"C:\\WORK", 0},
        {"C:\\WORK\\SUB", 1},
        {"C:\\\x95\x5C\\\x83\x5C", 1},        // 表 and ソ end in 0x5C
        {"C:\\\x94\x5C\x94\x5C", 0},          // 能能
        {"C:\\A\\B\\C\\", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(PathLevel(c.path), c.level) << c.path;
}

TEST_F(TablesTest, MemoryStaysWithinTwiceTheNamesAndRecordsAndIsAllReturned) {
    // The fixture's tables go before the hook changes, so that CountedMemory releases only blocks
    // it handed out itself.
    DestroyTables(&DirTab, &ExtTab);
    TableMemory = CountedMemory;
    ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
    size_t namesBytes = 0;
    char name[64];
    const uint32_t rows = 50000;
    for (uint32_t i = 0; i < rows; ++i) {
        int n = std::snprintf(name, sizeof name, "C:\\TREE\\DIR%05u\\SUB%u\\", i, i % 7);
        namesBytes += n + 1;
        AppendDirRow(&DirTab, name, 2, 0, 0, 0, 0);
    }
    // The least that could hold the data: each name with its terminator, and one record more than
    // there are rows, for the unused row 0. Growth may at most double that.
    size_t needed = namesBytes + (rows + 1) * sizeof(DirRecord);
    EXPECT_LE(CountedLiveBytes, 2 * needed);
    DestroyTables(&DirTab, &ExtTab);
    EXPECT_EQ(CountedLiveBytes, 0u);
}

}  // namespace

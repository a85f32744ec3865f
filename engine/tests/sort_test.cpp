/*
 * Checks the row comparisons on single pairs first, then the sorts on whole tables. Tests of the
 * second kind build rows in local vectors, point DirTab or ExtTab at them, run SortDirTable or
 * SortExtTable with a request, and look at the rows afterwards. Row 0 and the last row in use are
 * not part of what gets sorted. Tables, compare mode and quit flag are globals, so the fixture
 * puts them back after each test. The fake host counts drains and records status texts, which
 * shows whether comparisons ran and what was reported.
 */
#include "engine/sort.h"
#include "engine/drain.h"
#include "engine/state.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Chosen around the 32-bit limits: 3 GiB has bit 31 set and would be negative as a signed 32-bit
// number, while 4 GiB has a lower half of zero, so a comparison of lower halves would rank it
// below 1 KiB.
const uint64_t KiB = 1024, GiB = 1024 * 1024 * 1024ull;

// A directory table held by the test: row 0 is the reserved placeholder, the names
// live in a deque so that their addresses stay put and identify the rows.
struct DirFixture {
    std::deque<std::string> names;
    std::vector<DirRecord> rows;

    DirFixture() { Add("row0", 0, 0); }
    // The reference returned is good until the next Add, which may move the rows; the name pointer
    // inside the row stays valid because the deque keeps its strings in place.
    DirRecord& Add(const std::string& name, uint64_t sizeTree, uint64_t gapTree,
                   uint64_t sizeOwn = 0, uint64_t gapOwn = 0) {
        names.push_back(name);
        DirRecord r{};
        r.name = &names.back()[0];
        r.depth = 1;
        r.sizeTree = sizeTree;
        r.gapTree = gapTree;
        r.sizeOwn = sizeOwn;
        r.gapOwn = gapOwn;
        rows.push_back(r);
        return rows.back();
    }
    // Rows in use, 1..count.
    uint32_t Count() const { return static_cast<uint32_t>(rows.size() - 1); }
    // Call after the last Add, since the global table borrows the vector's storage. The count
    // leaves out row 0 while the capacity includes it: four added rows give count 4 and capacity
    // 5.
    void Install() {
        DirTab.rows = rows.data();
        DirTab.count = Count();
        DirTab.capacity = static_cast<uint32_t>(rows.size());
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const DirRecord& r : rows) out.push_back(r.name);
        return out;
    }
};

// The record points at the caller's text, which has to outlive it.
DirRecord Dir(const char* name, uint64_t sizeTree = 0, uint64_t gapTree = 0, uint64_t sizeOwn = 0,
              uint64_t gapOwn = 0) {
    DirRecord r{};
    r.name = const_cast<char*>(name);
    r.sizeTree = sizeTree;
    r.gapTree = gapTree;
    r.sizeOwn = sizeOwn;
    r.gapOwn = gapOwn;
    return r;
}

// Copies at most three bytes into a zeroed record, so "tx" keeps a zero in third place and sorts
// before "txt". The id travels in count, where a test can recognise the row after sorting.
ExtRecord Ext(const char* text, uint64_t size = 0, uint64_t gap = 0, uint32_t id = 0) {
    ExtRecord r{};
    std::memcpy(r.text, text, std::min<size_t>(std::strlen(text), 3));
    r.count = id;
    r.size = size;
    r.gap = gap;
    return r;
}

class SortTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        Fake().disks["C:\\"] = FakeDisk{};
        SetCurrentPath("C:\\", CurrentTruePath);
        ScanDriveClusterSize = 4096;
        QuitPending = false;
        ResetDrainClock();
        // Tests leave these globals pointing into their own vectors, which are gone by the time
        // TearDown runs; putting the old tables back drops those pointers.
        savedDirs = DirTab;
        savedExts = ExtTab;
        savedMode = CompareMode;
        CompareMode = ByComponent;
    }
    void TearDown() override {
        DirTab = savedDirs;
        ExtTab = savedExts;
        CompareMode = savedMode;
        QuitPending = false;
    }
    // Every comparison then drains, so the drains count the comparisons.
    void DrainOnEveryComparison() {
        // Applies to the fake host now installed, so a test that installs a new one has to call
        // this again.
        Fake().clockStep = 100;
        ResetDrainClock();
    }
    DirTable savedDirs{};
    ExtTable savedExts{};
    int savedMode = ByComponent;
};

// Reduces a result to its direction, so the case tables do not depend on how large a nonzero
// result is.
int Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

TEST_F(SortTest, DirectoryValuesAsUnsigned64BitWithEqualGoingAfter) {
    struct Case { int code; int mode; DirRecord a, b; int sign; };
    // The two rows holding 7 give 1 under the ascending and the descending code alike, because a
    // tie on a value is never reported as equal. Where a mode is tested, the subtree and own
    // figures are ordered opposite ways, so reading the wrong field turns the sign.
    const Case cases[] = {
        {2, ByComponent, Dir("a", 3 * GiB), Dir("b", 1 * KiB), 1},
        {2, ByComponent, Dir("a", 1 * KiB), Dir("b", 3 * GiB), -1},
        {2, ByComponent, Dir("a", 5 * GiB), Dir("b", 4 * GiB), 1},
        {2, ByComponent, Dir("a", 4 * GiB), Dir("b", 5 * GiB), -1},
        {2, ByComponent, Dir("a", 7), Dir("b", 7), 1},
        {3, ByComponent, Dir("a", 3 * GiB), Dir("b", 1 * KiB), -1},
        {3, ByComponent, Dir("a", 1 * KiB), Dir("b", 3 * GiB), 1},
        {3, ByComponent, Dir("a", 7), Dir("b", 7), 1},
        // Gaps, with sizes ordered the other way round.
        {4, ByComponent, Dir("a", 1, 5 * GiB), Dir("b", 9, 4 * GiB), 1},
        {4, ByComponent, Dir("a", 9, 4 * GiB), Dir("b", 1, 5 * GiB), -1},
        {5, ByComponent, Dir("a", 1, 5 * GiB), Dir("b", 9, 4 * GiB), -1},
        {5, ByComponent, Dir("a", 1, 0), Dir("b", 9, 0), 1},
        // Subtree fields unless ByOwnValues; ByFullPath also compares subtrees.
        {2, ByFullPath, Dir("a", 10, 0, 900), Dir("b", 20, 0, 100), -1},
        {2, ByOwnValues, Dir("a", 10, 0, 900), Dir("b", 20, 0, 100), 1},
        {3, ByOwnValues, Dir("a", 10, 0, 900), Dir("b", 20, 0, 100), -1},
        {4, ByOwnValues, Dir("a", 0, 10, 0, 900), Dir("b", 0, 20, 0, 100), 1},
        {5, ByOwnValues, Dir("a", 0, 10, 0, 900), Dir("b", 0, 20, 0, 100), -1},
        // Codes that name no key compare everything equal.
        {7, ByComponent, Dir("a", 1), Dir("b", 2), 0},
        {-1, ByComponent, Dir("a", 1), Dir("b", 2), 0},
    };
    for (const Case& c : cases) {
        // The comparison reads its mode from this global, so it is set anew for each case.
        CompareMode = c.mode;
        EXPECT_EQ(Sign(CompareDirRows(c.code, &c.a, &c.b)), c.sign)
            << "code " << c.code << " mode " << c.mode << " " << c.a.sizeTree << "/" << c.b.sizeTree;
    }
}

TEST_F(SortTest, DirectoryNames) {
    struct Case { int code; int mode; const char* a; const char* b; int sign; };
    // The 13-byte cases sit right at the limit. "abcdefghijklm" and "abcdefghijkln" differ in the
    // 13th byte, which still counts. "C:\\LONGPREFIX" is itself 13 bytes long, so with whole names
    // the differing letter behind it is not reached and the result is 0, while code 6 reads on and
    // finds it.
    const Case cases[] = {
        // The last component decides, not the path above it.
        {0, ByComponent, "C:\\A\\zeta", "C:\\B\\alpha", 1},
        {1, ByComponent, "C:\\A\\zeta", "C:\\B\\alpha", -1},
        {0, ByComponent, "alpha", "C:\\B\\beta", -1},          // no backslash: the whole name
        // Capitals as small letters; every byte unsigned; underscore before the letters.
        {0, ByComponent, "C:\\Zeta", "C:\\alpha", 1},
        {0, ByComponent, "C:\\ABC", "C:\\abc", 0},
        {0, ByComponent, "C:\\_u", "C:\\a", -1},
        {0, ByComponent, "C:\\_u", "C:\\Z", -1},
        {0, ByComponent, "C:\\表", "C:\\z", 1},
        {0, ByComponent, "C:\\abc", "C:\\abcd", -1},
        // At most 13 bytes.
        {0, ByComponent, "C:\\X\\ABCDEFGHIJKLMnop", "C:\\Y\\abcdefghijklmXYZ", 0},
        {1, ByComponent, "C:\\X\\ABCDEFGHIJKLMnop", "C:\\Y\\abcdefghijklmXYZ", 0},
        {0, ByComponent, "C:\\abcdefghijklm", "C:\\abcdefghijkln", -1},
        // The trail byte 0x5C of 表 is no backslash: "表a" against "b", not "a" against "b".
        {0, ByComponent, "C:\\X\\表a", "C:\\Y\\b", 1},
        {0, ByOwnValues, "C:\\X\\表a", "C:\\Y\\b", 1},
        // Whole names, still limited to 13 bytes.
        {0, ByFullPath, "C:\\A\\zeta", "C:\\B\\alpha", -1},
        {1, ByFullPath, "C:\\A\\zeta", "C:\\B\\alpha", 1},
        {0, ByFullPath, "C:\\LONGPREFIX\\b", "C:\\LONGPREFIX\\a", 0},
        // Path order: whole names in every mode, no length limit.
        {6, ByComponent, "C:\\LONGPREFIX\\b", "C:\\LONGPREFIX\\a", 1},
        {6, ByComponent, "C:\\A\\zeta", "C:\\B\\alpha", -1},
        {6, ByOwnValues, "C:\\a\\B", "C:\\A\\b", 0},
        {6, ByComponent, "C:\\A", "C:\\A\\B", -1},
    };
    for (const Case& c : cases) {
        CompareMode = c.mode;
        DirRecord a = Dir(c.a), b = Dir(c.b);
        EXPECT_EQ(Sign(CompareDirRows(c.code, &a, &b)), c.sign)
            << "code " << c.code << " mode " << c.mode << " " << c.a << " / " << c.b;
    }
}

TEST_F(SortTest, ExtensionRows) {
    struct Case { int code; ExtRecord a, b; int sign; };
    // Sizes and gaps run opposite ways in the cases for codes 4 and 5, so a comparison of the
    // wrong field would show. The last case has a code without a key, which makes different rows
    // equal.
    const Case cases[] = {
        {0, Ext("txt"), Ext("TXT"), 0},
        {0, Ext("tx"), Ext("txt"), -1},
        {0, Ext("cpp"), Ext("c"), 1},
        {0, Ext("_a"), Ext("a"), -1},
        {1, Ext("cpp"), Ext("c"), -1},
        {2, Ext("a", 3 * GiB), Ext("b", 1 * KiB), 1},
        {2, Ext("a", 5), Ext("b", 5), 1},
        {3, Ext("a", 3 * GiB), Ext("b", 1 * KiB), -1},
        {3, Ext("a", 5), Ext("b", 5), 1},
        {4, Ext("a", 9, 1), Ext("b", 1, 9), -1},
        {5, Ext("a", 9, 1), Ext("b", 1, 9), 1},
        {6, Ext("a", 1, 1), Ext("b", 2, 2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareExtRows(c.code, &c.a, &c.b)), c.sign) << "code " << c.code << " " << c.a.text;
}

TEST_F(SortTest, QuitMetInAComparisonMakesThatOneEqual) {
    DrainOnEveryComparison();
    // Drains are numbered from 0: the first comparison passes and the second meets the quit.
    Fake().quitAtDrain = 1;
    // Different values, since a value key gives no 0 of its own; a 0 below can come only from the
    // quit.
    DirRecord small = Dir("a", 1), large = Dir("b", 2);
    ExtRecord es = Ext("a", 1), el = Ext("b", 2);
    EXPECT_EQ(CompareDirRows(2, &small, &large), -1);
    EXPECT_EQ(CompareDirRows(2, &small, &large), 0);   // this drain meets the quit
    EXPECT_TRUE(QuitPending);
    EXPECT_EQ(CompareDirRows(2, &small, &large), -1);  // the sort goes on in order
    EXPECT_EQ(CompareExtRows(2, &es, &el), -1);
    // Four comparisons but two drains: once the quit is pending, comparisons no longer drain.
    EXPECT_EQ(Fake().drains, 2u);

    InstallFakeHost();
    // The flag lives outside the fake host, and while it is set no comparison would drain and meet
    // the new quit.
    QuitPending = false;
    DrainOnEveryComparison();
    Fake().quitAtDrain = 0;
    EXPECT_EQ(CompareExtRows(2, &es, &el), 0);
}

TEST_F(SortTest, RequestSetsCompareMode) {
    struct Case { int request; int mode; };
    // FullPathNames takes effect with the name keys 0 and 1 and there wins over OwnValues. With
    // value keys it is ignored, so 3 with both flags gives ByOwnValues.
    const Case cases[] = {
        {0, ByComponent},
        {2, ByComponent},
        {0 | FullPathNames, ByFullPath},
        {1 | FullPathNames, ByFullPath},
        {0 | FullPathNames | OwnValues, ByFullPath},
        {2 | FullPathNames, ByComponent},
        {3 | FullPathNames | OwnValues, ByOwnValues},
        {0 | OwnValues, ByOwnValues},
        {PathOrder, ByComponent},
    };
    // One row is too few to sort, so this also shows that the mode is set even when no row has to
    // move.
    DirFixture t;
    t.Add("C:\\A", 1, 1);
    t.Install();
    for (const Case& c : cases) {
        // No valid mode, so a value left by the case before cannot pass for the right answer.
        CompareMode = -1;
        SortDirTable(FakeObserver(), c.request);
        EXPECT_EQ(CompareMode, c.mode) << "request " << c.request;
    }
}

// The sorts say that they run; the drive line and the focus are their callers' to show.
TEST_F(SortTest, StatusTextsAndNoFocus) {
    DirFixture t;
    for (const char* n : {"C:\\B", "C:\\A", "C:\\C", "\\TOTAL"}) t.Add(n, 0, 0);
    t.Install();
    // A disk with real figures, so that a drive line, if the sort wrote one, would turn up among
    // the status texts.
    Fake().disks["C:\\"] = {8, 512, 79872, 524288, ""};
    SortDirTable(FakeObserver(), 0);
    EXPECT_EQ(Fake().status, std::vector<std::string>{"只今、ソート中です！！"});
    EXPECT_TRUE(Fake().events.empty());

    // A new host starts with an empty status list, so the text expected below comes from the
    // extension sort alone.
    InstallFakeHost();
    std::vector<ExtRecord> exts = {Ext(""), Ext("b"), Ext("a"), Ext("***")};
    ExtTab.rows = exts.data();
    // Rows 1 to 3 are in use and the last of them is the total, which leaves "b" and "a" to change
    // places.
    ExtTab.count = 3;
    SortExtTable(FakeObserver(), 0);
    EXPECT_EQ(Fake().status, std::vector<std::string>{"只今、ソート中です！！"});
    EXPECT_STREQ(exts[1].text, "a");
}

TEST_F(SortTest, TablesOfAtMostTwoRowsAreLeftAloneWithoutComparing) {
    for (uint32_t count : {0u, 1u, 2u}) {
        for (int code = 0; code <= 6; ++code) {
            DirFixture t;
            // Names and sizes descend while the gaps ascend, so several of the codes would swap
            // the two rows if they were sorted.
            const char* names[] = {"C:\\Z", "C:\\A"};
            for (uint32_t k = 0; k < count; ++k) t.Add(names[k], 10 - k, k);
            std::vector<std::string> before = t.Order();
            t.Install();
            // Starts the drain count at 0 for each round. As every comparison would drain, a count
            // still at 0 afterwards proves that none was made.
            InstallFakeHost();
            Fake().disks["C:\\"] = FakeDisk{};
            DrainOnEveryComparison();
            SortDirTable(FakeObserver(), code);
            EXPECT_EQ(t.Order(), before) << count << " rows, code " << code;
            EXPECT_EQ(Fake().drains, 0u) << count << " rows, code " << code;

            // Three records exist whatever the count says, so row 1 can be looked at even when the
            // table claims to be empty.
            std::vector<ExtRecord> exts = {Ext(""), Ext("z", 5, 5), Ext("a", 1, 1)};
            ExtTab.rows = exts.data();
            ExtTab.count = count;
            SortExtTable(FakeObserver(), code);
            EXPECT_STREQ(exts[1].text, "z") << count << " rows, code " << code;
            EXPECT_EQ(Fake().drains, 0u) << count << " rows, code " << code;
        }
    }
}

TEST_F(SortTest, RowZeroAndTheTotalRowStay) {
    // The total row would sort first under every key, row 0 has nothing sorted into it.
    for (uint32_t inUse : {4u, 12u, 40u}) {
        for (int code = 0; code <= 6; ++code) {
            DirFixture t;
            // The multipliers 7, 37 and 11 share no factor with 4, 12 or 40, so within a table
            // each name, size and gap occurs once. Adding 100 keeps the names at three digits, so
            // their text order is their number order.
            for (uint32_t k = 1; k < inUse; ++k)
                t.Add("C:\\D" + std::to_string(100 + (k * 7) % inUse), 1000 + k * 37 % inUse,
                      1000 + k * 11 % inUse);
            // Built to come first if it were sorted in: "A" precedes the D names, "~" follows them
            // for the descending code 1, and the values are 0 for ascending keys and 99999 for
            // descending ones. Under code 6 the leading backslash sorts before the drive letter.
            t.Add(code == 0 ? "\\A" : code == 1 ? "\\~" : "\\TOTAL", code & 1 ? 99999 : 0, code & 1 ? 99999 : 0);
            t.Install();
            SortDirTable(FakeObserver(), code);
            EXPECT_STREQ(t.rows[0].name, "row0") << inUse << " code " << code;
            // Compares addresses, so it must be the very row added last and not one with the same
            // text.
            EXPECT_EQ(t.rows[inUse].name, t.names.back().c_str()) << inUse << " code " << code;

            std::vector<ExtRecord> exts = {Ext("", 0, 0, 0)};
            for (uint32_t k = 1; k < inUse; ++k)
                exts.push_back(Ext(("e" + std::to_string(k % 10)).c_str(), 10 + k * 37 % inUse,
                                   10 + k * 11 % inUse, k));
            // The id 777 lies above every k used here and so marks the total row without doubt.
            exts.push_back(Ext(code == 1 ? "~~~" : "***", code & 1 ? 99999 : 0, code & 1 ? 99999 : 0, 777));
            ExtTab.rows = exts.data();
            ExtTab.count = inUse;
            SortExtTable(FakeObserver(), code);
            EXPECT_EQ(exts[0].count, 0u) << inUse << " code " << code;
            EXPECT_EQ(exts[inUse].count, 777u) << inUse << " code " << code;
        }
    }
}

TEST_F(SortTest, EqualValuesInShortTablesComeOutReversed) {
    // Leaves 2, 4 and 11 rows to sort, sizes that go unpartitioned. With 12 equal rows a partition
    // would reverse them first and the insertion pass would turn them back.
    for (uint32_t inUse : {3u, 5u, 12u}) {
        for (int code = 0; code <= 5; ++code) {
            DirFixture t;
            // The last components are equal but the parents differ, so names tie under codes 0 and
            // 1 while Order can still tell the rows apart. Code 6 is left out because it would see
            // the whole paths.
            for (uint32_t k = 1; k < inUse; ++k) t.Add("C:\\P" + std::to_string(k) + "\\SAME", 64, 8);
            t.Add("\\TOTAL", 64, 8);
            std::vector<std::string> before = t.Order();
            t.Install();
            SortDirTable(FakeObserver(), code);
            // With rows 1, 2, 3 the pass moves 2 before 1 and then 3 before both, giving 3, 2, 1.
            // Row 0 and the total stay outside the reversal.
            std::vector<std::string> expected = before;
            // Equal values compare +1, so the insertion pass turns them round; equal names stay.
            if (code >= 2) std::reverse(expected.begin() + 1, expected.end() - 1);
            EXPECT_EQ(t.Order(), expected) << inUse << " rows, code " << code;
        }
    }
}

TEST_F(SortTest, OrdersByTheKey) {
    DirFixture t;
    // Names as the table holds them after a scan: no trailing backslash.
    t.Add("C:\\A\\zeta", 3 * GiB, 10, 1, 90);
    t.Add("C:\\Z\\alpha", 1 * KiB, 30, 2 * GiB, 5);
    t.Add("C:\\M\\Mid", 5 * GiB, 20, 5, 70);
    t.Add("C:\\M\\_under", 4 * GiB, 40, 9, 80);
    t.Add("\\TOTAL", 99 * GiB, 99);
    // Copies the records but not the texts, so the name pointers match those in t.rows and can
    // identify rows after a sort.
    const std::vector<DirRecord> original = t.rows;
    struct Case { int request; std::vector<int> order; };   // original row numbers, rows 1..4
    // Tree and own figures rank the rows differently, so each flag shows in the result. For
    // example, the own gaps 90, 5, 70, 80 give 2, 3, 4, 1 in ascending order, where the subtree
    // gaps 10, 30, 20, 40 give 1, 3, 2, 4.
    const Case cases[] = {
        {0, {4, 2, 3, 1}},                      // _under alpha Mid zeta: last components
        {1, {1, 3, 2, 4}},
        {0 | FullPathNames, {1, 4, 3, 2}},      // whole paths
        {2, {2, 1, 4, 3}},                      // 1 KiB, 3 GiB, 4 GiB, 5 GiB
        {3, {3, 4, 1, 2}},
        {4, {1, 3, 2, 4}},
        {5, {4, 2, 3, 1}},
        {2 | OwnValues, {1, 3, 4, 2}},          // own files: 1, 5, 9 bytes, 2 GiB
        {4 | OwnValues, {2, 3, 4, 1}},
        {PathOrder, {1, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        // Each request starts from the unsorted rows, so the order left by one case cannot help or
        // spoil the next.
        t.rows = original;
        t.Install();
        SortDirTable(FakeObserver(), c.request);
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(t.rows[k + 1].name, original[c.order[k]].name) << "request " << c.request << " row " << k + 1;
        EXPECT_STREQ(t.rows[5].name, "\\TOTAL");
    }
}

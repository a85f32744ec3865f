/*
 * Runs walks, roll-ups and whole scans over trees held by the fake platform, then checks rows,
 * messages and events. WalkAndComplete leaves out the sorting, so tests of figures can address
 * rows by position, while Scan takes the full path through ScanDirectory and is judged by status
 * texts, events and flags too. The tables, the flags and the fake are globals, so tests that loop
 * over cases reset what the previous case left behind. Aborts, quits and lost memory are provoked
 * through the fake's drains and a replaced allocator.
 */
#include "engine/rollup.h"
#include "engine/scan.h"
#include "engine/walk.h"
#include "res/resource.h"
#include "scan_fixture.h"
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Owns its name as a string, so a copy is unaffected when RollUp renames rows or the tables are
// emptied.
struct RowCopy {
    std::string name;
    int32_t depth;
    uint32_t subdirsOwn, subdirsTree, filesOwn, filesTree;
    uint64_t sizeOwn, sizeTree, gapOwn, gapTree;
    bool operator==(const RowCopy& o) const {
        return name == o.name && depth == o.depth && subdirsOwn == o.subdirsOwn &&
               subdirsTree == o.subdirsTree && filesOwn == o.filesOwn && filesTree == o.filesTree &&
               sizeOwn == o.sizeOwn && sizeTree == o.sizeTree && gapOwn == o.gapOwn && gapTree == o.gapTree;
    }
};

// Table rows count from 1 and the copies from 0, so row 1 becomes element 0; row 0 is left out.
std::vector<RowCopy> Snapshot() {
    std::vector<RowCopy> rows;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& r = DirTab.rows[i];
        rows.push_back({r.name, r.depth, r.subdirsOwn, r.subdirsTree, r.filesOwn, r.filesTree,
                        r.sizeOwn, r.sizeTree, r.gapOwn, r.gapTree});
    }
    return rows;
}

// The roll-up as first described: every ordered pair of rows, names compared as bytes.
void LiteralRollUp(std::vector<RowCopy>& rows, const std::string& scanPath, ScanTotals* totals) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i gathers its children only in the loop below, so its Tree fields still hold its own
        // figures here and each file enters the totals once.
        totals->subdirs += rows[i].subdirsTree;
        totals->files += rows[i].filesTree;
        totals->size += rows[i].sizeTree;
        totals->gap += rows[i].gapTree;
        for (size_t k = 0; k < rows.size(); ++k) {
            if (k == i) continue;
            const std::string& ni = rows[i].name;
            // Names still end in their backslash at this stage, so "C:\R\A\" is no prefix of
            // "C:\R\AB\" and siblings stay apart.
            if (rows[k].name.compare(0, ni.size(), ni) != 0) continue;
            // One row below the root is enough to rename it, and the break keeps its figures to
            // its own files. A root that stands alone finds no such row and keeps its name.
            if (ni == scanPath) {
                rows[i].name = "\\.\\";
                rows[i].depth = 1;
                break;
            }
            // Only direct children are added. The walk lists children before their parent, so
            // their Tree figures already include everything deeper.
            if (rows[k].depth != rows[i].depth + 1) continue;
            rows[i].sizeTree += rows[k].sizeTree;
            rows[i].subdirsTree += rows[k].subdirsTree;
            rows[i].filesTree += rows[k].filesTree;
            rows[i].gapTree += rows[k].gapTree;
        }
    }
}

class ScanTest : public ScanFixture {
protected:
    // Walk and complete without sorting, to see the rows in the order they were made.
    void WalkAndComplete(const char* root) {
        WalkInto(root);
        ASSERT_EQ(CompleteTables(FakeObserver(), root), 0);
    }
    // Compares the Tree figures, and the Own figures as well unless subtreeOnly is set, as it must
    // be for a row that gathered children.
    void ExpectRow(uint32_t i, const char* name, int32_t depth, uint32_t subdirs, uint32_t files,
                   uint64_t size, uint64_t gap, bool subtreeOnly = false) {
        // Keeps the reads below inside the table; a failed ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_LE(i, DirTab.count);
        const DirRecord& r = DirTab.rows[i];
        EXPECT_STREQ(r.name, name) << i;
        EXPECT_EQ(r.depth, depth) << name;
        EXPECT_EQ(r.subdirsTree, subdirs) << name;
        EXPECT_EQ(r.filesTree, files) << name;
        EXPECT_EQ(r.sizeTree, size) << name;
        EXPECT_EQ(r.gapTree, gap) << name;
        if (!subtreeOnly) {
            EXPECT_EQ(r.subdirsOwn, subdirs) << name;
            EXPECT_EQ(r.filesOwn, files) << name;
            EXPECT_EQ(r.sizeOwn, size) << name;
            EXPECT_EQ(r.gapOwn, gap) << name;
        }
    }
};

TEST_F(ScanTest, SiblingWithALongerNameNeverTakesTheOthersChildren) {
    AddFakeTree("C:\\R\\", {"A\\a.txt 1", "AB\\X\\x.txt 4096", "AB\\b.txt 2", "r.txt 10"});
    WalkAndComplete("C:\\R\\");
    // Post-order: A, AB\X, AB, root as "\.", then "\TOTAL".
    ASSERT_EQ(DirTab.count, 5u);
    // The gap is the unused rest of the last 4096-byte cluster: 1 byte leaves 4095, and the 4096
    // bytes of x.txt below leave 0.
    ExpectRow(1, "C:\\R\\A", 1, 0, 1, 1, 4095);
    ExpectRow(2, "C:\\R\\AB\\X", 2, 0, 1, 4096, 0);
    // AB takes in X but not its sibling A: sizes 4096 + 2 = 4098, gaps 0 + 4094.
    ExpectRow(3, "C:\\R\\AB", 1, 1, 2, 4098, 4094, true);
    EXPECT_EQ(DirTab.rows[3].filesOwn, 1u);
    // The root's row shows 2 direct subdirectories and r.txt alone, while the total row counts all
    // 3 subdirectories and 4 files.
    ExpectRow(4, "\\.", 1, 2, 1, 10, 4086);
    ExpectRow(5, "\\TOTAL", 1, 3, 4, 4109, 4095 + 4094 + 4086);
    // The extension total row: sums of the other rows, count of every file.
    const ExtRecord& total = ExtTab.rows[ExtTab.count];
    EXPECT_STREQ(total.text, "***");
    EXPECT_EQ(total.count, 4u);
    EXPECT_EQ(total.size, 4109u);
    EXPECT_EQ(total.gap, DirTab.rows[5].gapTree);
}

TEST_F(ScanTest, RootWithoutSubdirectoriesKeepsItsRowAndGetsADotRow) {
    AddFakeTree("C:\\R\\", {"a.txt 5", "b.txt 7"});
    WalkAndComplete("C:\\R\\");
    ASSERT_EQ(DirTab.count, 3u);
    // The gaps are 4096 - 5 = 4091 and 4096 - 7 = 4089, together 8180. The same figures stand in
    // all three rows, so the total must not add the first two up.
    ExpectRow(1, "C:\\R", 0, 0, 2, 12, 8180);
    ExpectRow(2, "\\.", 1, 0, 2, 12, 8180);
    ExpectRow(3, "\\TOTAL", 1, 0, 2, 12, 8180);
}

TEST_F(ScanTest, DriveRootKeepsItsBackslashOnlyWithoutSubdirectories) {
    AddFakeTree("C:\\", {"a.txt 1"});
    WalkAndComplete("C:\\");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\", "\\.", "\\TOTAL"}));
    // A walk appends to whatever the tables hold, so the first rows have to go before the second
    // walk.
    EmptyTables(&DirTab, &ExtTab);
    // Added to the tree already there: a.txt still counts, which gives 1 file in the root and 2 in
    // total.
    AddFakeTree("C:\\", {"S\\s.txt 2"});
    WalkAndComplete("C:\\");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\S", "\\.", "\\TOTAL"}));
    EXPECT_EQ(DirTab.rows[2].filesTree, 1u);
    EXPECT_EQ(DirTab.rows[3].filesTree, 2u);
}

TEST_F(ScanTest, UnreadableScanRootGivesZeroRows) {
    Fake().unreadable["C:\\NOPE\\"] = 5;
    WalkAndComplete("C:\\NOPE\\");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\NOPE", "\\.", "\\TOTAL"}));
    for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(DirTab.rows[i].filesTree + DirTab.rows[i].subdirsTree, 0u);
    // The total row is appended even when no file was met, and here it is the only extension row.
    EXPECT_EQ(ExtTab.count, 1u);
    EXPECT_EQ(ExtTab.rows[1].count, 0u);
}

// Trees for the comparison with the literal roll-up, built from a seed.
std::vector<std::string> GeneratedTree(unsigned seed, int directories, int maxDepth) {
    // The standard fixes this engine's sequence for a given seed, so a seed named in a failure can
    // be run again.
    std::mt19937 random(seed);
    const char* stems[] = {"A", "AB", "A B", "AB\x95\x5C", "\x95\x5C", "\x95", "a", "ABC"};
    std::vector<std::string> dirs = {""};
    std::vector<std::string> lines;
    for (int i = 0; i < directories; ++i) {
        const std::string& parent = dirs[random() % dirs.size()];
        int depth = 0;
        // Counts bytes, so the trail byte 0x5C of 表 adds to the depth as well; maxDepth is
        // therefore an upper bound that such names reach sooner.
        for (char c : parent) depth += c == '\\';
        if (depth >= maxDepth) continue;
        std::string stem = stems[random() % 8];
        if (stem == "\x95") stem += "\x5C";  // 表 again, built byte by byte
        std::string dir = parent + stem + std::to_string(random() % 3) + "\\";
        // parent refers into dirs and may dangle once this call moves the strings, so it is not
        // used below.
        dirs.push_back(dir);
        lines.push_back(dir);
        for (unsigned f = random() % 4; f > 0; --f)
            lines.push_back(dir + "f" + std::to_string(f) + ".t" + std::to_string(random() % 5) + " " +
                            std::to_string(random() % 10000));
    }
    return lines;
}

TEST_F(ScanTest, OnePassRollUpMatchesTheLiteralOneOnGeneratedTrees) {
    const struct { const char* root; unsigned seed; int dirs; int maxDepth; } cases[] = {
        {"C:\\R\\", 1, 0, 5},        // empty tree
        {"C:\\R\\", 2, 1, 5},
        {"C:\\R\\", 3, 60, 3},       // wide, sibling-prefix names
        {"C:\\R\\", 4, 300, 12},     // random depths
        {"C:\\", 5, 120, 6},         // a drive root
        {"D:\\\x95\x5C\\", 6, 200, 8},
        {"C:\\DEEP\\", 7, 400, 130}, // past the depth limit
    };
    for (const auto& c : cases) {
        // A fresh fake and emptied tables keep one case's tree and rows out of the next.
        InstallFakeHost();
        EmptyTables(&DirTab, &ExtTab);
        std::vector<std::string> lines = GeneratedTree(c.seed, c.dirs, c.maxDepth);
        if (c.maxDepth > ScanDepthLimit) {
            std::string chain;
            // Random parents make mostly shallow trees, so a chain of 110 directories is added by
            // hand. Its first 200 characters are 100 levels of "Z\", below which ZZ branches off
            // as level 101.
            for (int i = 0; i < 110; ++i) chain += "Z\\";
            lines.push_back(chain + "z.txt 1");
            lines.push_back(chain.substr(0, 200) + "ZZ\\y.txt 2");
        }
        AddFakeTree(c.root, lines);
        WalkInto(c.root);
        // Has to come before RollUp, which changes DirTab in place; both roll-ups then start from
        // the same walk.
        std::vector<RowCopy> expected = Snapshot();
        ScanTotals literal = {};
        LiteralRollUp(expected, c.root, &literal);
        ScanTotals onePass = {};
        ASSERT_EQ(RollUp(&DirTab, c.root, &onePass), 0);
        EXPECT_TRUE(Snapshot() == expected) << "seed " << c.seed;
        EXPECT_EQ(onePass.subdirs, literal.subdirs) << c.seed;
        EXPECT_EQ(onePass.files, literal.files) << c.seed;
        EXPECT_EQ(onePass.size, literal.size) << c.seed;
        EXPECT_EQ(onePass.gap, literal.gap) << c.seed;
    }
}

TEST_F(ScanTest, TotalRowCountsEverySubdirectoryAndFile) {
    AddFakeTree("C:\\R\\", GeneratedTree(11, 150, 6));
    WalkAndComplete("C:\\R\\");
    const DirRecord& total = DirTab.rows[DirTab.count];
    uint64_t files = 0, size = 0, gap = 0;
    // Leaves out the last two rows, "\." and "\TOTAL". Own figures are summed because Tree figures
    // would count a nested file once for each directory above it.
    for (uint32_t i = 1; i < DirTab.count - 1; ++i) {
        files += DirTab.rows[i].filesOwn;
        size += DirTab.rows[i].sizeOwn;
        gap += DirTab.rows[i].gapOwn;
    }
    const DirRecord& dot = DirTab.rows[DirTab.count - 1];
    // With the root shown as "\.", each row but the last two is one subdirectory.
    EXPECT_EQ(total.subdirsTree, DirTab.count - 2);
    EXPECT_EQ(total.filesTree, files + dot.filesOwn);
    EXPECT_EQ(total.sizeTree, size + dot.sizeOwn);
    EXPECT_EQ(total.gapTree, gap + dot.gapOwn);
    const ExtRecord& ext = ExtTab.rows[ExtTab.count];
    EXPECT_EQ(ext.count, total.filesTree);
    EXPECT_EQ(ext.size, total.sizeTree);
    EXPECT_EQ(ext.gap, total.gapTree);
}

TEST_F(ScanTest, ARealStarExtensionIsAnOrdinaryRowBesideTheTotalRow) {
    // A file named "b.***" has the total row's key; it met last or first in the walk.
    const std::vector<std::string> trees[] = {
        {"a.txt 100", "S\\c.txt 20", "b.*** 3"},
        {"b.*** 3", "a.txt 100", "S\\c.txt 20"},
    };
    for (const std::vector<std::string>& lines : trees) {
        InstallFakeHost();
        EmptyTables(&DirTab, &ExtTab);
        AddFakeTree("C:\\R\\", lines);
        WalkAndComplete("C:\\R\\");
        // One row for txt, one for the real "***" files and the total row.
        ASSERT_EQ(ExtTab.count, 3u);
        const ExtRecord* star = nullptr;
        // The last row is left out because the total row carries the same text and would be taken
        // for the file's.
        for (uint32_t i = 1; i < ExtTab.count; ++i)
            if (std::strcmp(ExtTab.rows[i].text, "***") == 0) star = &ExtTab.rows[i];
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->count, 1u);
        EXPECT_EQ(star->size, 3u);
        const ExtRecord& total = ExtTab.rows[ExtTab.count];
        EXPECT_STREQ(total.text, "***");
        EXPECT_EQ(total.count, 3u);
        // 100 + 20 + 3: the file with the star extension is counted once, in its own row and so in
        // the total.
        EXPECT_EQ(total.size, 123u);
        EXPECT_EQ(total.size, DirTab.rows[DirTab.count].sizeTree);
        EXPECT_EQ(total.gap, DirTab.rows[DirTab.count].gapTree);
    }
}

TEST_F(ScanTest, ScanNormalisesThePathAndShowsItsSteps) {
    AddFakeTree("C:\\WORK\\R\\", {"a.txt 1"});
    const struct { const char* given; const char* scanned; } cases[] = {
        {"c:\\work\\r", "C:\\WORK\\R\\"},
        {"C:\\WORK\\R\\", "C:\\WORK\\R\\"},
        {"", "C:\\WORK\\"},  // the current directory
    };
    for (const auto& c : cases) {
        // Status texts and events pile up in the fake across scans, and the checks below count
        // from the first one.
        Fake().status.clear();
        Fake().events.clear();
        char path[PathBufferSize];
        std::strcpy(path, c.given);
        Scan(path);
        EXPECT_STREQ(path, c.scanned);
        // Row 0 lies outside the counted rows and carries the path that was scanned.
        EXPECT_STREQ(DirTab.rows[0].name, c.scanned);
        EXPECT_STREQ(DirTab.rows[DirTab.count].name, "\\TOTAL");
        ASSERT_GE(Fake().status.size(), 3u);
        EXPECT_EQ(Fake().status[0], "");
        EXPECT_EQ(Fake().status[1], c.scanned);
        EXPECT_NE(std::find(Fake().status.begin(), Fake().status.end(), "只今、調査中です！！"),
                  Fake().status.end());
        const std::vector<std::string>& events = Fake().events;
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events[0], "clear-errors");
        EXPECT_EQ(events[1], "redraw:0");
        // Redrawing is switched off near the start and comes back last, after the list has been
        // invalidated.
        EXPECT_EQ(events[events.size() - 2], "invalidate");
        EXPECT_EQ(events.back(), "redraw:1");
    }
}

TEST_F(ScanTest, PathWithTrailByte5CStillGetsItsBackslash) {
    AddFakeTree("C:\\\x95\x5C\\", {"a.txt 1"});
    char path[PathBufferSize] = "C:\\\x95\x5C";  // ends in 0x5C, but as part of 表
    Scan(path);
    EXPECT_STREQ(path, "C:\\\x95\x5C\\");
    // Trimming the row's name takes off the added separator only and leaves the trail byte 0x5C in
    // place.
    EXPECT_NE(Row("C:\\\x95\x5C"), nullptr);
}

TEST_F(ScanTest, PathWithoutRoomForTheBackslashIsReported) {
    char path[PathBufferSize];
    // With 1023 bytes taken, a backslash and the NUL would bring the path to 1025.
    std::memset(path, 'P', 1023);
    path[1023] = '\0';
    Scan(path);
    EXPECT_TRUE(AbortFlag);
    EXPECT_EQ(DirTab.count, 0u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].error, ErrorFilenameExcedRange);
    // Redrawing is switched back on for a scan refused before its walk, too.
    EXPECT_EQ(Fake().events.back(), "redraw:1");
}

TEST_F(ScanTest, AbortDuringTheWalkLeavesNoTotalsAndStillRedraws) {
    AddFakeTree("C:\\R\\", GeneratedTree(21, 50, 4));
    // Each look at the clock moves it 100 ms, so polls find their interval passed and drains
    // follow the walk closely.
    Fake().clockStep = 100;
    Fake().onDrain = [](uint64_t n) { if (n == 10) AbortFlag = true; };
    char path[PathBufferSize] = "C:\\R";
    Scan(path);
    for (const std::string& name : Names()) {
        EXPECT_NE(name, "\\TOTAL");
        EXPECT_NE(name, "\\.");
        // Completing the tables trims the names, so a backslash still at the end shows that it
        // never got that far.
        EXPECT_EQ(name.back(), '\\');  // not trimmed
    }
    for (uint32_t i = 1; i <= ExtTab.count; ++i) EXPECT_STRNE(ExtTab.rows[i].text, "***");
    EXPECT_EQ(Fake().events.back(), "redraw:1");
    EXPECT_EQ(Fake().events[Fake().events.size() - 2], "invalidate");
}

TEST_F(ScanTest, AbortOrQuitDuringTheRollUpStopsBeforeTheTotals) {
    const struct { bool quit; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        InstallFakeHost();
        // The first case leaves AbortFlag set, which would make the second one append nothing.
        AbortFlag = false;
        QuitPending = false;
        AddFakeTree("C:\\R\\", {"A\\", "B\\", "C\\", "D\\"});
        Fake().clockStep = 100;
        // 14 drains in the walk (6 entries of the root, 2 of each sub-directory); stop in the roll-up.
        uint64_t stopAt = 16;
        // Both ways stop at the same point: the walk takes 6 + 4 * 2 = 14 drains, and number 16
        // comes two later.
        if (c.quit) Fake().quitAtDrain = static_cast<int64_t>(stopAt);
        else Fake().onDrain = [stopAt](uint64_t n) { if (n == stopAt) AbortFlag = true; };
        char path[PathBufferSize] = "C:\\R\\";
        Scan(path);
        // The four subdirectories and then the root, which the walk lists last, so row 5 is the
        // one a finished roll-up would have renamed.
        EXPECT_EQ(DirTab.count, 5u) << c.quit;
        EXPECT_STREQ(DirTab.rows[5].name, "C:\\R\\") << c.quit;  // not renamed: stopped first
        EXPECT_EQ(QuitPending, c.quit);
        EXPECT_EQ(Fake().events.back(), "redraw:1");
    }
}

TEST_F(ScanTest, MemoryFailureDuringTheWalkStopsWithoutTouchingTheTables) {
    // 400 directories with names of about 200 bytes: the names outgrow their first block.
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) lines.push_back(std::string(190, 'N') + std::to_string(i) + "\\f.txt 1");
    AddFakeTree("C:\\R\\", lines);
    static int largeBlocks;
    // TableMemory is a plain function pointer, so the lambda can capture nothing and counts in a
    // static, which would keep its value if the test were repeated.
    largeBlocks = 0;
    TableMemory = [](void* block, size_t bytes) -> void* {
        if (bytes == 0) { std::free(block); return nullptr; }
        // A null block of this size picks out name blocks, since row arrays start small and grow
        // from an existing block. The first is granted and the second refused.
        if (!block && bytes >= 64 * 1024 && ++largeBlocks > 1) return nullptr;
        return std::realloc(block, bytes);
    };
    EmptyTables(&DirTab, &ExtTab);
    // The window's destruction releases the tables, as the main window does.
    Fake().onDrain = [](uint64_t) {
        // "destroy" as the latest event means that the scan went on polling after LoseTables.
        if (!Fake().events.empty() && Fake().events.back() == "destroy") ADD_FAILURE() << "walked on after the tables were lost";
    };
    char path[PathBufferSize] = "C:\\R\\";
    Scan(path);
    EXPECT_TRUE(TablesReleased);
    EXPECT_TRUE(AbortFlag);
    ASSERT_EQ(Fake().messages.size(), 1u);
    EXPECT_EQ(Fake().messages[0].first, MSG_NOMEMORY);
    EXPECT_EQ(std::count(Fake().events.begin(), Fake().events.end(), "destroy"), 1);
    // At about 200 bytes a name, the first block of 65536 holds some 327 of them, so the failure
    // comes before the last directory.
    EXPECT_LT(DirTab.count, 400u);
    EXPECT_EQ(Fake().events.back(), "redraw:1");
    // The sorts would touch the rows, so their status text must not appear once the tables are
    // lost.
    for (const std::string& text : Fake().status) EXPECT_NE(text, "只今、ソート中です！！");
}

TEST_F(ScanTest, EndOfScanNotices) {
    const struct {
        // In these two columns 0 switches the behaviour on: icon 0 minimises the window, flash 0
        // flashes until it is restored.
        int32_t icon, flash;
        const char* wave;
        std::vector<std::string> events;
    } cases[] = {
        {1, 1, "", {}},                                              // never minimised: no notice
        {0, 1, "", {"minimise", "beep", "restore"}},
        {0, 1, "C:\\end.wav", {"minimise", "wave:C:\\end.wav", "restore"}},
        {0, 0, "", {"minimise", "beep", "flash", "wait", "flash", "wait", "flash", "wait"}},
    };
    for (const auto& c : cases) {
        InstallFakeHost();
        AddFakeTree("C:\\R\\", {"a.txt 1"});
        options.minimise = c.icon == 0;
        options.flashUntilRestored = c.flash == 0;
        options.wave = c.wave;
        Fake().restoreAfterFlashes = 3;
        // One look at the clock passes a whole flash interval, so each flash is followed by
        // exactly one wait.
        Fake().clockStep = FlashIntervalMs;
        char path[PathBufferSize] = "C:\\R\\";
        Scan(path);
        std::vector<std::string> notices;
        // Drops the events that belong to an ordinary scan, so that only the notices and their
        // order are compared.
        for (const std::string& e : Fake().events)
            if (e != "clear-errors" && e != "redraw:0" && e != "redraw:1" && e != "invalidate" && e != "focus")
                notices.push_back(e);
        EXPECT_EQ(notices, c.events) << c.icon << c.flash << c.wave;
        EXPECT_FALSE(Fake().minimised);
    }
}

TEST_F(ScanTest, FlashesComeAtTheirPaceWhateverWakesTheWait) {
    AddFakeTree("C:\\R\\", {"a.txt 1"});
    options.minimise = true;
    options.flashUntilRestored = true;
    Fake().restoreAfterFlashes = 3;
    // Eight steps make up one interval, so the wait returns several times before the next flash is
    // due.
    Fake().clockStep = FlashIntervalMs / 8;   // messages far more often than flashes
    char path[PathBufferSize] = "C:\\R\\";
    Scan(path);
    auto count = [](const char* event) { return std::count(Fake().events.begin(), Fake().events.end(), event); };
    EXPECT_EQ(count("flash"), 3);
    EXPECT_GE(count("wait"), 2 * count("flash"));   // woken between flashes without flashing
    EXPECT_FALSE(Fake().minimised);
}

TEST_F(ScanTest, AnAbortDuringTheSortsStillEndsWithTheNotice) {
    const struct { int32_t flash; const char* last; } cases[] = {{1, "restore"}, {0, "flash"}};
    for (const auto& c : cases) {
        InstallFakeHost();
        AbortFlag = false;
        std::vector<std::string> lines;
        for (int i = 0; i < 40; ++i) lines.push_back("D" + std::to_string(i) + "\\f.txt " + std::to_string(i * 7 % 13));
        AddFakeTree("C:\\R\\", lines);
        options.minimise = true;
        options.flashUntilRestored = c.flash == 0;
        // The window comes back after one flash, which is why the second case expects a single
        // "flash" after the beep.
        Fake().restoreAfterFlashes = 1;
        Fake().clockStep = FlashIntervalMs;
        Fake().onDrain = [](uint64_t) {
            // The sorting text as the latest status places the abort after the walk and the
            // roll-up, whatever number the drain has.
            if (!Fake().status.empty() && Fake().status.back() == "只今、ソート中です！！") AbortFlag = true;
        };
        char path[PathBufferSize] = "C:\\R\\";
        Scan(path);
        // Without this check, sorts that finished with no drain would let the test pass without an
        // abort.
        ASSERT_TRUE(AbortFlag) << "the abort came in the sorts";
        std::vector<std::string> notices;
        for (const std::string& e : Fake().events)
            if (e == "beep" || e == "restore" || e == "flash") notices.push_back(e);
        EXPECT_EQ(notices, (std::vector<std::string>{"beep", c.last})) << c.flash;
        EXPECT_FALSE(Fake().minimised) << c.flash;
    }
}

TEST_F(ScanTest, QuitWhileFlashingEndsTheScan) {
    AddFakeTree("C:\\R\\", {"a.txt 1"});
    options.minimise = true;
    options.flashUntilRestored = true;
    // Waits until more than four events are logged, so that the quit is not set off at the start
    // of the scan.
    Fake().onDrain = [](uint64_t) { if (Fake().events.size() > 4) Fake().quitAtDrain = Fake().drains - 1; };
    Fake().clockStep = 100;
    char path[PathBufferSize] = "C:\\R\\";
    Scan(path);
    EXPECT_TRUE(QuitPending);
    // The test sets no number of flashes after which the window is restored, so it is the quit
    // that ends the flashing and the window stays minimised.
    EXPECT_TRUE(Fake().minimised);
    EXPECT_EQ(Fake().events.back(), "redraw:1");
}

}  // namespace

#include "engine/walk.h"
#include "engine/true_paths.h"
#include "scan_fixture.h"
#include <cstring>

namespace {

class WalkTest : public ScanFixture {
protected:
    void Walk(const char* root, int32_t limit = ScanDepthLimit) { WalkInto(root, limit); }
};

TEST_F(WalkTest, GapOfAFileForClustersOf4096) {
    // The gap is what is left of the last cluster: 4097 bytes need two clusters, 8192 - 4097 =
    // 4095. A size that is a multiple of 4096, zero included, leaves none. The last three sizes
    // would go wrong if the rounding were done in 32 bits.
    const struct { uint64_t size, gap; } cases[] = {
        {0, 0}, {1, 4095}, {4095, 1}, {4096, 0}, {4097, 4095},
        {5ull << 30, 0}, {(5ull << 30) + 1, 4095}, {(1ull << 32) - 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FileGap(c.size, 4096), c.gap) << c.size;
    EXPECT_EQ(FileGap(100, 0), 0u);  // no cluster size known: no gap, no division
}

TEST_F(WalkTest, RowsComeInPostOrderWithOwnCountsAndSizes) {
    AddFakeTree("C:\\R\\", {"top.txt 1", "A\\a1.c 4096", "A\\A2\\deep.h 4097", "B\\", "A\\a2.C 0"});
    Walk("C:\\R\\");
    ASSERT_EQ(Names(), (std::vector<std::string>{"C:\\R\\A\\A2\\", "C:\\R\\A\\", "C:\\R\\B\\", "C:\\R\\"}));
    // Every figure covers the directory's own files only: A has a1.c with 4096 bytes and a2.C with
    // none, so 4096 and no gap, while the 4097 bytes of deep.h stay with A2. The root's one byte
    // in top.txt leaves 4095 of its cluster.
    const struct { const char* name; int32_t depth; uint32_t subdirs, files; uint64_t size, gap; } rows[] = {
        {"C:\\R\\A\\A2\\", 2, 0, 1, 4097, 4095},
        {"C:\\R\\A\\", 1, 1, 2, 4096, 0},
        {"C:\\R\\B\\", 1, 0, 0, 0, 0},
        {"C:\\R\\", 0, 2, 1, 1, 4095},
    };
    for (const auto& r : rows) {
        const DirRecord* row = Row(r.name);
        ASSERT_NE(row, nullptr) << r.name;
        EXPECT_EQ(row->depth, r.depth) << r.name;
        EXPECT_EQ(row->subdirsOwn, r.subdirs) << r.name;
        // The walk by itself adds nothing up the tree: three directories lie below R, yet its
        // subdirsTree is still 2, the same as its own count.
        EXPECT_EQ(row->subdirsTree, r.subdirs) << r.name;
        EXPECT_EQ(row->filesOwn, r.files) << r.name;
        EXPECT_EQ(row->sizeOwn, r.size) << r.name;
        EXPECT_EQ(row->gapOwn, r.gap) << r.name;
    }
    ASSERT_NE(Ext("c"), nullptr);
    EXPECT_EQ(Ext("c")->count, 2u);  // a1.c and a2.C share the row of the first
    EXPECT_EQ(Fake().status.front(), "C:\\R\\");
    EXPECT_TRUE(Fake().log.empty());
}

TEST_F(WalkTest, DriveRootWithoutDotEntriesCountsItsSubdirectories) {
    AddFakeTree("C:\\", {"X\\", "Y\\f.txt 1", "g.txt 2"});
    Walk("C:\\");
    const DirRecord* root = Row("C:\\");
    ASSERT_NE(root, nullptr);
    // A drive root lists no "." and "..", so a count that took two off for them would give 0 here
    // instead of 2.
    EXPECT_EQ(root->subdirsOwn, 2u);
    EXPECT_EQ(root->filesOwn, 1u);
}

TEST_F(WalkTest, UnreadableAndEmptyDirectoriesGetZeroRowsAndOneReport) {
    AddFakeTree("C:\\R\\", {"LOCKED\\secret.txt 100", "ok.txt 1"});
    Fake().unreadable["C:\\R\\LOCKED\\"] = 5;
    Fake().dirs["D:\\"];  // an empty drive root lists nothing at all
    Walk("C:\\R\\");
    // The second walk adds to the same tables and the same log, so the rows of both trees can be
    // checked together and the reports stand in the order of the walks.
    WalkInto("D:\\");
    const DirRecord* locked = Row("C:\\R\\LOCKED\\");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->filesOwn, 0u);
    EXPECT_EQ(locked->sizeOwn, 0u);
    // The parent counts LOCKED from its own listing, before anything is known about whether LOCKED
    // can be opened.
    EXPECT_EQ(Row("C:\\R\\")->subdirsOwn, 1u);
    const DirRecord* drive = Row("D:\\");
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->filesOwn + drive->subdirsOwn, 0u);
    ASSERT_EQ(Fake().log.size(), 2u);
    EXPECT_EQ(Fake().log[0].error, 5u);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\LOCKED\\*.*");
    // Error 2 is "file not found": a pattern that matches nothing is reported like a failure, but
    // the directory still gets its row of zeros.
    EXPECT_EQ(Fake().log[1].error, 2u);
    EXPECT_EQ(Fake().log[1].text, "D:\\*.*");
}

// What the listing of a directory's parent handed out, changed on disk at once: GONE
// removed, SWAPPED replaced by a file of that name.
uint32_t NextThenChange(FsNode* dir, FsEntry* entry) {
    std::lock_guard<std::recursive_mutex> hold(FakeFileSystemLock());
    uint32_t error = FakeFileSystem().Next(dir, entry);
    if (error != 0) return error;
    const std::string listed = entry->text;
    for (FakeEntry& e : Fake().dirs["C:\\R\\"]) {
        if (e.name != listed) continue;
        if (listed == "GONE") e.name = "GONE.OLD";
        if (listed == "SWAPPED") e.attributes = 0x20;
        Fake().dirs.erase("C:\\R\\" + listed + "\\");
    }
    return 0;
}

// A directory that cannot be opened is reported as the listing of its search pattern
// reports it: gone since its parent was listed, the pattern's path is not found (3); a
// file in its place, the pattern is a name no entry can have (123).
TEST_F(WalkTest, ADirectoryGoneOrReplacedAfterItsParentWasListedIsReportedAsItsPattern) {
    AddFakeTree("C:\\R\\", {"GONE\\a.txt 1", "SWAPPED\\b.txt 2", "ok.txt 4"});
    FsOps changing = FakeFileSystem();
    changing.Next = NextThenChange;
    run.fs = &changing;
    Walk("C:\\R\\");
    ASSERT_EQ(Fake().log.size(), 2u);
    EXPECT_EQ(Fake().log[0].error, 3u);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\GONE\\*.*");
    EXPECT_EQ(Fake().log[1].error, 123u);
    EXPECT_EQ(Fake().log[1].text, "C:\\R\\SWAPPED\\*.*");
    for (const char* name : {"C:\\R\\GONE\\", "C:\\R\\SWAPPED\\"}) {
        ASSERT_NE(Row(name), nullptr) << name;
        EXPECT_EQ(Row(name)->filesOwn, 0u) << name;
    }
    EXPECT_EQ(Row("C:\\R\\")->subdirsOwn, 2u);
    EXPECT_EQ(Row("C:\\R\\")->sizeOwn, 4u);
}

TEST_F(WalkTest, EnumerationFailingMidwayKeepsWhatWasCounted) {
    AddFakeTree("C:\\R\\", {"a.txt 1", "b.txt 2", "c.txt 4"});
    Fake().failAfter["C:\\R\\"] = 4;  // ".", "..", a.txt, b.txt, then error 5
    Walk("C:\\R\\");
    ASSERT_EQ(DirTab.count, 1u);
    EXPECT_EQ(DirTab.rows[1].filesOwn, 2u);
    // 1 + 2 = 3. The sizes 1, 2 and 4 give a different sum for each choice of files, so the figure
    // also tells which ones were counted.
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 3u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].error, 5u);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\*.*");
}

TEST_F(WalkTest, DepthLimitCountsButDoesNotEnter) {
    AddFakeTree("C:\\R\\", {"A\\B\\C\\D\\f.txt 9", "A\\B\\g.txt 1"});
    // R is depth 0, A is 1 and B is 2, the last one entered. C is listed in B and raises its
    // subdirsOwn to 1, but gets no row.
    Walk("C:\\R\\", 2);
    ASSERT_EQ(Names(), (std::vector<std::string>{"C:\\R\\A\\B\\", "C:\\R\\A\\", "C:\\R\\"}));
    EXPECT_EQ(Row("C:\\R\\A\\B\\")->subdirsOwn, 1u);
    EXPECT_EQ(Row("C:\\R\\A\\B\\")->filesOwn, 1u);
    EXPECT_EQ(ExtTab.rows[1].size, 1u);  // f.txt below the limit is never counted
}

TEST_F(WalkTest, HundredLevelsDeepMakeRowsForDepthsZeroToHundred) {
    std::string chain;
    // 105 levels go past the default limit. Rows exist for depths 0 to 100, and the deepest,
    // rows[1], still counts the directory at level 101 as its one subdirectory. The file at the
    // bottom is never reached, so no extension row appears.
    for (int i = 0; i < 105; ++i) chain += "D\\";
    AddFakeTree("C:\\R\\", {chain + "f.txt 1"});
    Walk("C:\\R\\");
    ASSERT_EQ(DirTab.count, 101u);
    EXPECT_EQ(DirTab.rows[1].depth, 100);
    EXPECT_EQ(DirTab.rows[1].subdirsOwn, 1u);
    EXPECT_EQ(DirTab.rows[101].depth, 0);
    EXPECT_EQ(ExtTab.count, 0u);
}

TEST_F(WalkTest, CompressedSizesFollowTheOption) {
    AddFakeTree("C:\\R\\", {"big.dat 10000", "gone.dat 10000"});
    auto& entries = Fake().dirs["C:\\R\\"];
    // Index 2 is the first real entry, because "." and ".." take 0 and 1.
    entries[2].attributes |= AttrCompressed;
    entries[2].compressedSize = 5000;
    entries[3].attributes |= AttrCompressed;
    FakeEntry ghost = entries[3];
    ghost.name = "ghost.dat";  // listed, but the size query cannot find it
    entries.push_back(ghost);
    const struct { int32_t option; uint64_t size; } cases[] = {{0, 5000 + 10000 + 10000}, {1, 30000}};
    for (const auto& c : cases) {
        // Without emptying the tables the second case would find the row of the first at index 1
        // and a count of 2.
        EmptyTables(&DirTab, &ExtTab);
        // Option 0 turns the compressed sizes on, and option 1 turns them off. When on, only
        // big.dat shrinks, giving 25000; ghost.dat falls back to its listed 10000.
        options.walk.compressedSizes = c.option == 0;
        Walk("C:\\R\\");
        ASSERT_EQ(DirTab.count, 1u);
        EXPECT_EQ(DirTab.rows[1].sizeOwn, c.size) << c.option;
    }
}

TEST_F(WalkTest, FilesOverFourGigabytesUseBothHalves) {
    AddFakeTree("C:\\R\\", {"huge.iso 5368709121"});  // 5 GiB + 1
    Walk("C:\\R\\");
    // The size is 0x140000001. Its low 32 bits alone would give 1073741825, so the high half must
    // be added in.
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 5368709121ull);
    EXPECT_EQ(DirTab.rows[1].gapOwn, 4095u);
}

TEST_F(WalkTest, NamesWithTrailByte5CAreNotSplit) {
    // 表 0x95 0x5C, ソ 0x83 0x5C, 能 0x94 0x5C
    AddFakeTree("C:\\R\\", {"\x95\x5C\\\x83\x5C.txt 3", "\x94\x5C\\x.\x95\x5C 5"});
    Walk("C:\\R\\");
    // The second byte of 表, ソ and 能 equals a backslash. A search for the separator byte by byte
    // would cut these names in two, so the rows and the extension must come out with both bytes
    // together.
    EXPECT_NE(Row("C:\\R\\\x95\x5C\\"), nullptr);
    EXPECT_NE(Row("C:\\R\\\x94\x5C\\"), nullptr);
    EXPECT_EQ(Row("C:\\R\\\x95\x5C\\")->filesOwn, 1u);
    ASSERT_NE(Ext("txt"), nullptr);
    ASSERT_NE(Ext("\x95\x5C"), nullptr);
    EXPECT_EQ(Ext("\x95\x5C")->size, 5u);
    EXPECT_TRUE(Fake().log.empty());
}

TEST_F(WalkTest, ReparsePointsAreCountedButNotEntered) {
    AddFakeTree("C:\\R\\", {"LINK\\inside.txt 7"});
    // Entry 2 is LINK, after the two dot entries. It adds to subdirsOwn, but inside.txt behind it
    // must not show up in any table.
    Fake().dirs["C:\\R\\"][2].attributes |= AttrReparsePoint;
    Walk("C:\\R\\");
    ASSERT_EQ(Names(), std::vector<std::string>{"C:\\R\\"});
    EXPECT_EQ(DirTab.rows[1].subdirsOwn, 1u);
    EXPECT_EQ(ExtTab.count, 0u);
}

// Code page 932 lists a name holding the yen sign with a backslash in its place:
// "x¥..¥OUT" comes back as "x\..\OUT", which must not lead the walk out of the tree.
TEST_F(WalkTest, ListedNamesThatNoRealNameCanBeAreCountedNotFollowed) {
    AddFakeTree("C:\\", {"OUT\\secret.txt 1000"});
    AddFakeTree("C:\\R\\", {"own.txt 1"});
    auto& entries = Fake().dirs["C:\\R\\"];
    entries.push_back({"x\\..\\OUT", AttrDirectory, 0, 0});
    entries.push_back({"y\\..\\OUT\\secret.txt", AttrCompressed, 30, 30});
    // The second odd entry is marked compressed, so with this option on it is one whose size could
    // be asked for by its path.
    options.walk.compressedSizes = true;
    Walk("C:\\R\\");
    ASSERT_EQ(Names(), std::vector<std::string>{"C:\\R\\"});
    EXPECT_EQ(DirTab.rows[1].subdirsOwn, 1u);
    EXPECT_EQ(DirTab.rows[1].filesOwn, 2u);
    // 1 for own.txt and 30 for the odd file.
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 31u) << "the odd file counts with its listed size";
    // Only the odd directory is reported, with error 123, "invalid name". The odd file is counted
    // without a report.
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].error, 123u);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\x\\..\\OUT");
}

// LOOP shows the root again, as a bind mount of it would: counted in SUB, never entered,
// one line naming it, and the rest of the tree walked as usual.
TEST_F(WalkTest, ADirectoryMetAgainBelowItselfIsCountedNotEntered) {
    AddFakeTree("C:\\R\\", {"top.txt 1", "SUB\\LOOP\\", "SUB\\b.txt 2", "Z\\z.txt 3"});
    Fake().aliases["C:\\R\\SUB\\LOOP\\"] = "C:\\R\\";
    Walk("C:\\R\\");
    ASSERT_EQ(Names(), (std::vector<std::string>{"C:\\R\\SUB\\", "C:\\R\\Z\\", "C:\\R\\"}));
    EXPECT_EQ(Row("C:\\R\\SUB\\")->subdirsOwn, 1u);
    EXPECT_EQ(Row("C:\\R\\SUB\\")->filesOwn, 1u);
    EXPECT_EQ(Ext("txt")->count, 3u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].error, ErrorDirectoryCycle);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\SUB\\LOOP");
}

// One folder shown twice side by side (bound at A and at B) is no cycle: once the walk
// has left A, B is walked as well.
TEST_F(WalkTest, OneFolderShownTwiceSideBySideIsWalkedAtBoth) {
    AddFakeTree("C:\\OUT\\", {"o.txt 4"});
    AddFakeTree("C:\\R\\", {"A\\", "B\\"});
    Fake().aliases["C:\\R\\A\\"] = "C:\\OUT\\";
    Fake().aliases["C:\\R\\B\\"] = "C:\\OUT\\";
    Walk("C:\\R\\");
    ASSERT_EQ(Names(), (std::vector<std::string>{"C:\\R\\A\\", "C:\\R\\B\\", "C:\\R\\"}));
    EXPECT_EQ(Row("C:\\R\\A\\")->sizeOwn, 4u);
    EXPECT_EQ(Row("C:\\R\\B\\")->sizeOwn, 4u);
    EXPECT_TRUE(Fake().log.empty());
}

// A host lists a directory whose name is no UTF-8 under U+FFFD: beside one truly so named
// (TWIN) its name opens the other, beside a file so named (FILE) it opens that file, alone
// (LONE) it opens nothing. Each such row stands with zero counts, marked, and a line that
// says why; the other's files count once.
TEST_F(WalkTest, ADirectoryListedUnderANameThatReachesAnotherIsCountedFromTheListingAndMarked) {
    AddFakeTree(u"C:\\R\\", {u"\uFFFD\uFFFD\\valid.txt 7", u"y\uFFFD 9"});
    FakeEntry twin("\xFF\xFE", AttrDirectory), lone("x\xFE", AttrDirectory), file("y\xFE", AttrDirectory);
    twin.listedAs = u"\uFFFD\uFFFD";
    lone.listedAs = u"x\uFFFD";
    file.listedAs = u"y\uFFFD";
    for (FakeEntry* e : {&twin, &lone, &file}) {
        Fake().dirs["C:\\R\\"].push_back(*e);
        AddFakeTree("C:\\R\\" + e->name + "\\", {"hidden.txt 5"});
    }
    Walk("C:\\R\\");
    uint32_t marked = 0, counted = 0;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (row.depth != 1) continue;
        if (DirRowUnreachable(&DirTab, &row)) {
            ++marked;
            EXPECT_EQ(row.filesOwn, 0u) << row.name;
        } else {
            ++counted;
            EXPECT_STREQ(row.name, "C:\\R\\??\\");
            EXPECT_EQ(row.sizeOwn, 7u);
        }
    }
    EXPECT_EQ(marked, 3u);
    EXPECT_EQ(counted, 1u);
    EXPECT_EQ(Row("C:\\R\\")->subdirsOwn, 4u);
    EXPECT_EQ(Row("C:\\R\\")->filesOwn, 1u);
    ASSERT_EQ(Fake().log.size(), 3u);
    for (const FakeLogLine& line : Fake().log) EXPECT_EQ(line.error, ErrorNoUnicodeTranslation) << line.text;
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\??\\*.*");
    EXPECT_EQ(Fake().log[1].text, "C:\\R\\x?\\*.*");
    EXPECT_EQ(Fake().log[2].text, "C:\\R\\y?\\*.*");
}

TEST_F(WalkTest, PathsPastTheBufferAreReportedAndSkipped) {
    // A root of 1000 bytes; sub-directory names that bring the path to 1023 and 1024 bytes.
    std::string root = "C:\\" + std::string(996, 'P') + "\\";
    ASSERT_EQ(root.size(), 1000u);
    std::string fits(22, 'F');      // root + 22 + "\" = 1023 bytes: a row, but no room for "*.*"
    std::string over(23, 'O');      // 1024 bytes: never built
    std::string dbcs = std::string(21, 'K') + "\x95\x5C";  // 1024 with the backslash; cut before 表
    AddFakeTree(root, {fits + "\\f.txt 5", over + "\\", dbcs + "\\", "ok.txt 1"});
    Walk(root.c_str());
    ASSERT_NE(Row(root + fits + "\\"), nullptr);
    // The file is counted although the path with "*.*" would take 1026 bytes, and no report is
    // made for this directory.
    EXPECT_EQ(Row(root + fits + "\\")->sizeOwn, 5u);
    EXPECT_EQ(Row(root + over + "\\"), nullptr);
    EXPECT_EQ(Row(root + dbcs + "\\"), nullptr);
    const DirRecord* top = Row(root);
    ASSERT_NE(top, nullptr);
    // All three subdirectories are counted from the listing, also the two that get no row.
    EXPECT_EQ(top->subdirsOwn, 3u);
    EXPECT_EQ(top->filesOwn, 1u);
    ASSERT_EQ(Fake().log.size(), 2u);
    for (const FakeLogLine& line : Fake().log) {
        EXPECT_EQ(line.error, ErrorFilenameExcedRange);
        EXPECT_LE(line.text.size(), 1023u);
    }
    EXPECT_EQ(Fake().log[0].text, root + over);
    // The reported text leaves off the closing backslash: 1000 + 21 + 2 = 1023 bytes, with both
    // bytes of 表 in place.
    EXPECT_EQ(Fake().log[1].text, root + std::string(21, 'K') + "\x95\x5C");
}

TEST_F(WalkTest, AbortStopsEveryOpenDirectoryWithoutRows) {
    AddFakeTree("C:\\R\\", {"A\\1.txt 1", "A\\2.txt 1", "B\\3.txt 1"});
    Fake().clockStep = 100;  // every poll drains
    Fake().onDrain = [](uint64_t n) { if (n == 4) AbortFlag = true; };
    Walk("C:\\R\\");
    // A row is added only when a directory is finished, so neither A nor the root that was open
    // around it may have one.
    EXPECT_EQ(DirTab.count, 0u);
    // Files seen before the stop may stay in the extension table; the walk need not take them
    // back.
    EXPECT_LE(ExtTab.rows[1].count, 2u);
    EXPECT_EQ(Fake().drains, 5u);  // nothing drains after the abort was seen
}

TEST_F(WalkTest, QuitStopsTheWholeWalkAndStaysPending) {
    AddFakeTree("C:\\R\\", {"A\\1.txt 1", "B\\2.txt 1", "C\\3.txt 1"});
    Fake().clockStep = 100;
    Fake().quitAtDrain = 5;
    Walk("C:\\R\\");
    EXPECT_TRUE(QuitPending);
    // Subdirectories that were finished before the quit may keep their rows. The root was still
    // open and must have none.
    for (const std::string& name : Names()) EXPECT_NE(name, "C:\\R\\");
    EXPECT_EQ(Fake().drains, 6u);
    EXPECT_EQ(Row("C:\\R\\C\\"), nullptr);
}

TEST_F(WalkTest, StatusShowsTheRootThenAtMostOneDirectoryPerInterval) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back("D" + std::to_string(i) + "\\");
    AddFakeTree("C:\\R\\", lines);
    // The fake clock moves one step at a time, so many directories pass within one interval. More
    // than one status text shows that updates go on, and fewer than 50 shows that they are held
    // back.
    Fake().clockStep = 1;
    Walk("C:\\R\\");
    ASSERT_FALSE(Fake().status.empty());
    EXPECT_EQ(Fake().status[0], "C:\\R\\");
    EXPECT_GT(Fake().status.size(), 1u);
    EXPECT_LT(Fake().status.size(), 50u);  // 200 directories in a few hundred fake milliseconds
}

}  // namespace

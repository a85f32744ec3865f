/*
 * Tests of the text reports over directory and extension tables put together by hand. A typical
 * test fills the tables with SetDirs or SetExts, sets options in the shared Settings, sorts the
 * table and compares the text from Report with literal lines. The order matters: a report prints
 * rows as the table holds them, so options that affect the sort must be set before SortFor. Later
 * tests cover double-byte names, drive roots, unfinished tables and short buffers, and the last
 * one checks the tree connectors on generated tables against a plain restatement of their rule.
 */
#include "reports/report_text.h"
#include "reports/tests/report_fixture.h"
#include <random>

namespace {

using Texts = std::vector<std::string>;

const char PathHeader[] = R"(     Size        Gap      Ratio   File  Dir  DirName)";
// The number columns begin at byte 35, where a padded tree name ends.
const char TreeHeader[] = R"( DirName                                Size        Gap      Ratio   File  Dir)";

TEST_F(ReportTest, BoxCharactersAreDoubleByteCodePage932) {
    // The expected trees below are literals with these characters in them, and their column counts
    // take two bytes for each. If the compiler encoded literals otherwise, those comparisons would
    // fail for a reason that has nothing to do with the reports, and this test shows it directly.
    EXPECT_EQ(std::string("└├│"), "\x84\xA4\x84\xA5\x84\xA0");
}

TEST_F(ReportTest, FullPathReportOfTheWorkTree) {
    SetDirs(WorkTree());
    SortFor(FullPathReport);
    EXPECT_EQ(Report(FullPathReport), WorkFullPathReport());
}

TEST_F(ReportTest, FullPathReportRelativeToTheScanRoot) {
    SetDirs(WorkTree());
    // Zero makes paths relative to the scan root, C:\WORK\DOCS becoming DOCS, and puts the root in
    // an opening line above the header.
    Settings.CutPathCopy = 0;
    SortFor(FullPathReport);
    // The opening ends in CR LF and then a bare LF, so it cannot be built with Lines.
    EXPECT_EQ(Report(FullPathReport), "[Seach Directory] C:\\WORK\\\r\n\n" + Lines({
        PathHeader,
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(        3,500       8,788  25.74%    3/   1  DOCS)",
        R"(          500       3,596   3.68%    1/   0  DOCS\OLD)",
        R"(       10,000       2,288  73.53%    3/   0  SRC)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    }));
}

TEST_F(ReportTest, FullPathReportWithOwnValues) {
    SetDirs(WorkTree());
    // Zero selects each directory's own values: DOCS shows 3,000 bytes in 2 files instead of 3,500
    // in 3, the 500 bytes of OLD being left out. The ratio follows, 3,000 / 13,600 = 22.06%, while
    // TOTAL is unchanged. It is set before SortFor because the sort request for this report
    // depends on it too.
    Settings.CurClipCopy = 0;
    SortFor(FullPathReport);
    EXPECT_EQ(Report(FullPathReport), Lines({
        PathHeader,
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(        3,000       5,192  22.06%    2/   1  C:\WORK\DOCS)",
        R"(          500       3,596   3.68%    1/   0  C:\WORK\DOCS\OLD)",
        R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    }));
}

TEST_F(ReportTest, TreeReportOfTheWorkTree) {
    SetDirs(WorkTree());
    SortFor(TreeReport);
    EXPECT_EQ(Report(TreeReport), WorkTreeReport());
}

TEST_F(ReportTest, TreeReportShowsOwnValuesWhenAsked) {
    SetDirs(WorkTree());
    // The tree's sort request is PathOrder whatever this option says, so here it changes the
    // figures and not the row order.
    Settings.CurClipCopy = 0;
    SortFor(TreeReport);
    std::string report = Report(TreeReport);
    EXPECT_NE(report.find(
        R"(  ├DOCS                                   3,000       5,192  22.06%    2/   1)"
        "\r\n"), std::string::npos) << report;
}

TEST_F(ReportTest, CurrentLevelReportAtTheTopInTheListOrder) {
    SetDirs(WorkTree());
    Settings.Sort = SortSizeDescending;
    // The level report takes the list's own sort, so the table is sorted by Settings.Sort
    // directly. "\." takes its place by size like any other row, here last with 100 bytes, while
    // TOTAL stays at the end. OLD is missing because it lies one level below the listed one.
    SortDirTable(FakeObserver(), Settings.Sort);
    EXPECT_EQ(Report(LevelReport), Lines({
        PathHeader,
        R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)",
        R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)",
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    }));
}

TEST_F(ReportTest, CurrentLevelReportIgnoresBothCopyOptions) {
    SetDirs(WorkTree());
    Settings.CurClipCopy = 0;
    Settings.CutPathCopy = 0;
    SortDirTable(FakeObserver(), Settings.Sort);
    // With both options at zero the paths stay absolute and no opening line appears; the check
    // after it shows that DOCS keeps its rolled-up 3,500 bytes.
    EXPECT_EQ(ReportPaths(Report(LevelReport)),
              (Texts{R"(\.)", R"(C:\WORK\DOCS)", R"(C:\WORK\SRC)", "TOTAL"}));
    EXPECT_NE(Report(LevelReport).find(R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)"),
              std::string::npos);
}

TEST_F(ReportTest, ExtensionReportForBothPathCommands) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.DspExt = ExtensionMode;
    Settings.Sort = SortSizeAscending;
    // The extension table is sorted by its own function. WorkExtensions puts EXE first, so the
    // ascending order, TXT with 3,500 before EXE with 10,100, shows that the sort took effect.
    SortExtTable(FakeObserver(), Settings.Sort);
    const std::string expected = WorkExtensionReport();
    EXPECT_EQ(Report(FullPathReport), expected);
    EXPECT_EQ(Report(LevelReport), expected);
    // Relative paths mean nothing for extensions, so the text must stay the same, without an
    // opening line.
    Settings.CutPathCopy = 0;
    EXPECT_EQ(Report(FullPathReport), expected);
}

TEST_F(ReportTest, ExtensionTextsShorterThanThreeBytesArePadded) {
    // No sort is called, so the rows come out as given. The empty extension leaves its name column
    // blank, the closing "***" row is printed as TOTAL, and its 60 bytes are the ratio base: 10 /
    // 60 = 16.67%.
    SetExts({{"C", 1, 10, 4086}, {"", 1, 20, 4076}, {"???", 1, 30, 4066}, {"***", 3, 60, 12228}});
    Settings.DspExt = ExtensionMode;
    EXPECT_EQ(Report(FullPathReport), Lines({
        R"( ExtName            Size        Gap      Ratio   File)",
        R"(  C                      10       4,086  16.67%    1)",
        R"(                         20       4,076  33.33%    1)",
        R"(  ???                    30       4,066  50.00%    1)",
        R"(  TOTAL                  60      12,228 100.00%    3)",
    }));
}

TEST_F(ReportTest, TreeReportInExtensionModeIsEmpty) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.DspExt = ExtensionMode;
    // Not even the header is written here, unlike the tree report in directory mode, which keeps
    // its header when no scan has finished.
    EXPECT_EQ(MeasureReport(TreeReport), 0u);
}

// Kilobytes are units of 1,024 rounded to the nearest: 8,788 / 1,024 = 8.58 gives 9K and 13,600 /
// 1,024 = 13.28 gives 13K. With DRVFlag 1 the ratio is taken of the scanned total; with 0 it is
// taken of the drive capacity, 3,500 / 27,200 = 12.87%. A capacity of 0 must give 0.00% and not a
// division by zero.
TEST_F(ReportTest, UnitsAndRatioBaseOfTheLines) {
    struct Case {
        int unit;
        int drvFlag;
        uint64_t capacity;
        std::string docs, total;
    } cases[] = {
        {UnitByte, 1, 0, R"(        3,500       8,788  25.74%    3/   1)",
                         R"(       13,600      15,072 100.00%    7/   3)"},
        {UnitKiloByte, 1, 0, R"(           3K          9K  25.74%    3/   1)",
                             R"(          13K         15K 100.00%    7/   3)"},
        {UnitMegaByte, 1, 0, R"(           0M          0M  25.74%    3/   1)",
                             R"(           0M          0M 100.00%    7/   3)"},
        {UnitByte, 0, 27200, R"(        3,500       8,788  12.87%    3/   1)",
                             R"(       13,600      15,072  50.00%    7/   3)"},
        {UnitKiloByte, 0, 0, R"(           3K          9K   0.00%    3/   1)",
                             R"(          13K         15K   0.00%    7/   3)"},
    };
    SetDirs(WorkTree());
    // One sort serves all cases, because unit and ratio base change only how the lines are
    // written.
    SortFor(FullPathReport);
    for (const Case& c : cases) {
        Settings.DspByte = c.unit;
        Settings.DRVFlag = c.drvFlag;
        ScanDriveCapacity = c.capacity;
        std::string report = Report(FullPathReport);
        // The CR LF in front ties the match to the start of a line, so wrong padding on the left
        // is noticed too.
        EXPECT_NE(report.find("\r\n" + c.docs + R"(  C:\WORK\DOCS)" + "\r\n"), std::string::npos)
            << c.unit << " " << c.drvFlag << "\n" << report;
        EXPECT_NE(report.find("\r\n" + c.total + "  TOTAL\r\n"), std::string::npos)
            << c.unit << " " << c.drvFlag << "\n" << report;
    }
}

// C:\WORK\ with DOCS (holding OLD), DOCS-2 (holding NEW) and ソ (0x83 0x5C, holding X):
// names that begin like the listed one, and a trail byte equal to the backslash.
std::vector<FixtureDir> LookalikeTree() {
    // Children stand before their parent, and "\." and "\TOTAL" close the table. The last six
    // numbers of a row are pairs for files, bytes and gap, the own value first and then the one
    // with sub-directories: DOCS has 2 files and 3,000 bytes of its own, 3 files and 3,500 bytes
    // together with OLD.
    return {
        {"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
        {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 5192, 8788},
        {"C:\\WORK\\DOCS-2\\NEW", 2, 0, 0, 1, 1, 10, 10, 4086, 4086},
        {"C:\\WORK\\DOCS-2", 1, 1, 1, 0, 1, 0, 10, 0, 4086},
        {"C:\\WORK\\ソ\\X", 2, 0, 0, 1, 1, 20, 20, 4076, 4076},
        {"C:\\WORK\\ソ", 1, 1, 1, 0, 1, 0, 20, 0, 4076},
        {"\\.", 1, 3, 3, 1, 1, 100, 100, 3996, 3996},
        {"\\TOTAL", 1, 6, 6, 6, 6, 3630, 3630, 20946, 20946},
    };
}

// DOCS must not pick up NEW from DOCS-2, lower-case docs must still find DOCS, and the 0x5C inside
// ソ must not be taken for a separator. SRC has no rows below it and gives an empty list. Below the
// root neither "\." nor TOTAL is listed.
TEST_F(ReportTest, CurrentLevelReportBelowTheRootListsOnlyTheOpenedDirectory) {
    struct Case {
        const char* current;
        Texts paths;
    } cases[] = {
        {"C:\\WORK\\DOCS\\", {R"(C:\WORK\DOCS\OLD)"}},
        {"C:\\WORK\\docs\\", {R"(C:\WORK\DOCS\OLD)"}},
        {"C:\\WORK\\DOCS-2\\", {R"(C:\WORK\DOCS-2\NEW)"}},
        {"C:\\WORK\\ソ\\", {"C:\\WORK\\ソ\\X"}},
        {"C:\\WORK\\SRC\\", {}},
    };
    SetDirs(LookalikeTree());
    SortDirTable(FakeObserver(), Settings.Sort);
    for (const Case& c : cases) {
        SetCurrentPath(c.current, CurrentTruePath);
        // The opened directories are at depth 1, so the rows to list are those of depth 2.
        SetCurrentLevel(2);
        std::string report = Report(LevelReport);
        EXPECT_EQ(ReportPaths(report), c.paths) << c.current << "\n" << report;
        // The header is written even when no row follows, as for SRC.
        EXPECT_EQ(report.substr(0, std::strlen(PathHeader) + 2), std::string(PathHeader) + "\r\n");
    }
}

TEST_F(ReportTest, CurrentLevelMatchesDoubleByteCharactersExactly) {
    // ア is 0x83 0x41 and ヂ 0x83 0x61: their trail bytes differ only as A and a do.
    SetDirs({
        {"C:\\WORK\\ヂ\\X", 2, 0, 0, 1, 1, 10, 10, 4086, 4086},
        {"C:\\WORK\\ヂ", 1, 1, 1, 0, 1, 0, 10, 0, 4086},
        {"C:\\WORK\\ア\\Y", 2, 0, 0, 1, 1, 20, 20, 4076, 4076},
        {"C:\\WORK\\ア", 1, 1, 1, 0, 1, 0, 20, 0, 4076},
        {"\\.", 1, 2, 2, 0, 0, 0, 0, 0, 0},
        {"\\TOTAL", 1, 4, 4, 2, 2, 30, 30, 8162, 8162},
    });
    SetCurrentPath("C:\\WORK\\ア\\", CurrentTruePath);
    SetCurrentLevel(2);
    // A comparison that folded case byte by byte would take 0x41 and 0x61 for the same letter and
    // list X here as well.
    EXPECT_EQ(ReportPaths(Report(LevelReport)), Texts{"C:\\WORK\\ア\\Y"});
    SetCurrentPath("C:\\WORK\\ヂ\\", CurrentTruePath);
    EXPECT_EQ(ReportPaths(Report(LevelReport)), Texts{"C:\\WORK\\ヂ\\X"});
}

// In path order DOCS-2 comes between DOCS and DOCS\OLD, as "-" (0x2D) is less than the backslash
// (0x5C). The connectors follow only depth and row order, so OLD is drawn right after NEW at the
// same depth, and NEW gets ├ because of it.
TEST_F(ReportTest, TreeReportOfLookalikesFollowsTheRowOrder) {
    SetDirs(LookalikeTree());
    SortFor(TreeReport);
    EXPECT_EQ(Report(TreeReport), Lines({
        TreeHeader,
        R"(C:\)",
        R"(└WORK                                       100       3,996   2.75%    1/   3)",
        R"(  ├DOCS                                   3,500       8,788  96.42%    3/   1)",
        R"(  ├DOCS-2                                    10       4,086   0.28%    1/   1)",
        R"(  │├NEW                                     10       4,086   0.28%    1/   0)",
        R"(  │└OLD                                    500       3,596  13.77%    1/   0)",
        R"(  └ソ                                        20       4,076   0.55%    1/   1)",
        R"(    └X                                       20       4,076   0.55%    1/   0)",
        R"(TOTAL                                      3,630      20,946 100.00%    6/   6)",
    }));
}

// The tree drawn from a drive root: no ancestor lines, the root files under "C:\".
std::vector<FixtureDir> DriveRootTree() {
    return {
        {"C:\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
        {"C:\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 5192, 8788},
        {"C:\\SRC", 1, 0, 0, 3, 3, 10000, 10000, 2288, 2288},
        {"\\.", 1, 2, 2, 1, 1, 100, 100, 3996, 3996},
        {"\\TOTAL", 1, 3, 3, 7, 7, 13600, 13600, 15072, 15072},
    };
}

TEST_F(ReportTest, TreeReportOfADriveRoot) {
    SetRoot("C:\\");
    SetDirs(DriveRootTree());
    SortFor(TreeReport);
    // The figures are those of the worked example. With a drive as root the "C:\" line carries the
    // numbers of "\." itself, and the first level is drawn without indent.
    EXPECT_EQ(Report(TreeReport), Lines({
        TreeHeader,
        R"(C:\                                          100       3,996   0.74%    1/   2)",
        R"(├DOCS                                     3,500       8,788  25.74%    3/   1)",
        R"(│└OLD                                      500       3,596   3.68%    1/   0)",
        R"(└SRC                                     10,000       2,288  73.53%    3/   0)",
        R"(TOTAL                                     13,600      15,072 100.00%    7/   3)",
    }));
}

TEST_F(ReportTest, FullPathReportOfADriveRootRelative) {
    SetRoot("C:\\");
    SetDirs(DriveRootTree());
    Settings.CutPathCopy = 0;
    SortFor(FullPathReport);
    std::string report = Report(FullPathReport);
    const std::string opening = "[Seach Directory] C:\\\r\n\n";
    EXPECT_EQ(report.substr(0, opening.size()), opening);
    // Only the three bytes of "C:\" are taken off, so DOCS\OLD keeps its inner backslash.
    EXPECT_EQ(ReportPaths(report), (Texts{R"(\.)", "DOCS", R"(DOCS\OLD)", "SRC", "TOTAL"}));
}

// A scan root without sub-directories keeps its own row (depth 0) beside "\.".
std::vector<FixtureDir> LoneRootTree(const std::string& root) {
    return {
        {root, 0, 0, 0, 2, 2, 300, 300, 7892, 7892},
        {"\\.", 1, 0, 0, 2, 2, 300, 300, 7892, 7892},
        {"\\TOTAL", 1, 0, 0, 2, 2, 300, 300, 7892, 7892},
    };
}

TEST_F(ReportTest, ScanRootWithoutSubDirectories) {
    SetDirs(LoneRootTree("C:\\WORK"));
    SortFor(TreeReport);
    // The tree shows the root once, with the numbers of "\."; the depth 0 row adds no second line.
    EXPECT_EQ(Report(TreeReport), Lines({
        TreeHeader,
        R"(C:\)",
        R"(└WORK                                       300       7,892 100.00%    2/   0)",
        R"(TOTAL                                        300       7,892 100.00%    2/   0)",
    }));
    for (int cut : {1, 0}) {
        Settings.CutPathCopy = cut;
        SortFor(FullPathReport);
        // The full-path report lists both rows, and the root's own row keeps its whole path even
        // when paths are relative.
        EXPECT_EQ(ReportPaths(Report(FullPathReport)), (Texts{R"(\.)", R"(C:\WORK)", "TOTAL"})) << cut;
    }
    // The loop leaves CutPathCopy at 0, so this line is looked for in the relative report.
    EXPECT_NE(Report(FullPathReport).find(R"(          300       7,892 100.00%    2/   0  C:\WORK)"),
              std::string::npos);
}

TEST_F(ReportTest, DriveRootWithoutSubDirectories) {
    SetRoot("D:\\");
    // Here the depth 0 row is the drive itself and its name ends in a backslash; it must not
    // appear as a child of "D:\".
    SetDirs(LoneRootTree("D:\\"));
    SortFor(TreeReport);
    EXPECT_EQ(Report(TreeReport), Lines({
        TreeHeader,
        R"(D:\                                          300       7,892 100.00%    2/   0)",
        R"(TOTAL                                        300       7,892 100.00%    2/   0)",
    }));
}

// 表 (0x95 0x5C) and ソ (0x83 0x5C) both end in the backslash byte, so splitting the root path byte
// by byte would cut them in half. Each ancestor gets its own line, indented two more columns, and
// only the last one, the scan root, carries the numbers of "\.".
TEST_F(ReportTest, TreeReportOfADeepRootWithOneSubDirectory) {
    SetRoot("C:\\表\\ソ\\");
    SetDirs({
        {"C:\\表\\ソ\\ONLY", 1, 0, 0, 1, 1, 10, 10, 4086, 4086},
        {"\\.", 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {"\\TOTAL", 1, 1, 1, 1, 1, 10, 10, 4086, 4086},
    });
    SortFor(TreeReport);
    EXPECT_EQ(Report(TreeReport), Lines({
        TreeHeader,
        R"(C:\)",
        R"(└表)",
        "  └ソ                                         0           0   0.00%    0/   1",
        "    └ONLY                                    10       4,086 100.00%    1/   0",
        R"(TOTAL                                         10       4,086 100.00%    1/   1)",
    }));
}

TEST_F(ReportTest, TreeNamesReachingColumn35AreFollowedByTheNumbers) {
    struct Case {
        // Two blanks and a two-byte └ take four columns before the name. A name of 29 bytes ends
        // at 33 and needs 2 blanks to reach 35; one of 31 ends exactly there and gets none. Longer
        // names are not cut, they push the numbers to the right.
        size_t nameLength;
        size_t spaces;
    } cases[] = {{29, 2}, {30, 1}, {31, 0}, {40, 0}};
    for (const Case& c : cases) {
        std::string name(c.nameLength, 'N');
        SetDirs({
            {"C:\\WORK\\" + name, 1, 0, 0, 1, 1, 10, 10, 4086, 4086},
            {"\\.", 1, 1, 1, 0, 0, 0, 0, 0, 0},
            {"\\TOTAL", 1, 1, 1, 1, 1, 10, 10, 4086, 4086},
        });
        SortFor(TreeReport);
        std::string line = "  └" + name + std::string(c.spaces, ' ') +
                           "           10       4,086 100.00%    1/   0\r\n";
        EXPECT_NE(Report(TreeReport).find("\r\n" + line), std::string::npos) << c.nameLength;
    }
}

TEST_F(ReportTest, EqualSizesFollowTheSortedTable) {
    // Only zero-byte directories: every size is equal and the ratio base is 0.
    SetRoot("C:\\R\\");
    SetDirs({
        {"C:\\R\\A", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"C:\\R\\B", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"\\.", 1, 2, 2, 0, 0, 0, 0, 0, 0},
        {"\\TOTAL", 1, 2, 2, 0, 0, 0, 0, 0, 0},
    });
    Settings.Sort = SortSizeAscending;
    SortFor(FullPathReport);
    // The sort leaves the equal rows in the order "\.", B, A, not in that of the fixture, and the
    // report has to print them just so instead of ordering them again.
    EXPECT_EQ(Report(FullPathReport), Lines({
        PathHeader,
        R"(            0           0   0.00%    0/   2  \.)",
        R"(            0           0   0.00%    0/   0  C:\R\B)",
        R"(            0           0   0.00%    0/   0  C:\R\A)",
        R"(            0           0   0.00%    0/   2  TOTAL)",
    }));
}

TEST_F(ReportTest, NoFinishedScanCopiesNothingButTheTreeHeader) {
    struct Case {
        const char* what;
        std::vector<FixtureDir> rows;
        std::vector<FixtureExt> exts;
    } cases[] = {
        {"before any scan", {}, {}},
        {"aborted in the walk",
         {{"C:\\WORK\\DOCS\\OLD\\", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
          {"C:\\WORK\\DOCS\\", 1, 1, 1, 2, 2, 3000, 3000, 5192, 5192}},
         {{"TXT", 3, 3500, 8788}}},
        {"aborted in the extension totals", WorkTree(), {{"TXT", 3, 3500, 8788}}},
    };
    for (const Case& c : cases) {
        SetDirs(c.rows);
        SetExts(c.exts);
        // The previous pass left ExtensionMode set.
        Settings.DspExt = DirectoryMode;
        // The directory table counts as finished when its last row is "\TOTAL", the row that
        // closes it.
        bool dirsDone = !c.rows.empty() && c.rows.back().name == "\\TOTAL";
        EXPECT_EQ(HasFinishedScan(), dirsDone) << c.what;
        if (!dirsDone) {
            EXPECT_EQ(MeasureReport(FullPathReport), 0u) << c.what;
            EXPECT_EQ(MeasureReport(LevelReport), 0u) << c.what;
            EXPECT_EQ(Report(TreeReport), Lines({TreeHeader})) << c.what;
        }
        // In this mode the extension table decides. None of the cases has the closing "***" row,
        // so finished directories do not help, and the tree report loses even its header.
        Settings.DspExt = ExtensionMode;
        EXPECT_FALSE(HasFinishedScan()) << c.what;
        EXPECT_EQ(MeasureReport(FullPathReport), 0u) << c.what;
        EXPECT_EQ(MeasureReport(LevelReport), 0u) << c.what;
        EXPECT_EQ(MeasureReport(TreeReport), 0u) << c.what;
    }
}

// The full-path report adds FullPathNames to the chosen sort, and OwnValues when CurClipCopy is 0,
// so that sizes are ordered by the values shown. The tree needs PathOrder whatever the settings
// are, and the level report passes the sort through unchanged.
TEST_F(ReportTest, SortRequestOfEachReport) {
    struct Case {
        ReportKind kind;
        int sort, curClipCopy, request;
    } cases[] = {
        {FullPathReport, 0, 1, 0 | FullPathNames},
        {FullPathReport, 3, 1, 3 | FullPathNames},
        {FullPathReport, 4, 0, 4 | FullPathNames | OwnValues},
        {TreeReport, 3, 0, PathOrder},
        {TreeReport, 1, 1, PathOrder},
        {LevelReport, 5, 0, 5},
    };
    for (const Case& c : cases) {
        Settings.Sort = c.sort;
        Settings.CurClipCopy = c.curClipCopy;
        EXPECT_EQ(ReportSortRequest(c.kind), c.request) << c.kind << " " << c.sort;
    }
}

TEST_F(ReportTest, WritingIntoTooSmallABufferFails) {
    SetDirs(WorkTree());
    SortFor(TreeReport);
    for (ReportKind kind : {FullPathReport, TreeReport, LevelReport}) {
        uint64_t length = MeasureReport(kind);
        ASSERT_GT(length, 0u);
        // One byte short: the text would fit but its terminator would not.
        std::vector<char> buffer(length, 'x');
        EXPECT_EQ(WriteReport(kind, buffer.data(), buffer.size()), -1) << kind;
        // A failed write leaves an empty string, so a caller never finds half a report in the
        // buffer.
        EXPECT_EQ(buffer[0], '\0') << kind;
    }
}

// The connectors as the tree report defines them, asked afresh for every row and column.
std::string LiteralPrefix(const std::vector<int>& levels, size_t i) {
    // Row i has one two-byte column per level. Levels 2, 3, 2 in successive rows, the shape of
    // DOCS, OLD and SRC, give "  ├", "  │└" and "  └".
    std::string prefix;
    const int level = levels[i];
    for (int j = 0; j < level; ++j) {
        bool found = false;
        // The bound leaves out the last row, the total. Its level is 1, so counting it would put │
        // into the first column of each row.
        for (size_t k = i + 1; k + 1 < levels.size(); ++k) {
            if (levels[k] == j + 1) { found = true; break; }
            // A shallower row closes the branch; a row of the wanted level after it belongs to
            // another parent.
            if (levels[k] < j + 1) break;
        }
        if (j == level - 1)
            prefix += found ? "├" : "└";
        else
            prefix += found ? "│" : "  ";
    }
    return prefix;
}

TEST_F(ReportTest, TreeConnectorsAgreeWithTheLiteralRuleOnGeneratedTables) {
    // The fixed seed gives the same tables on each run, so a reported round and row can be
    // reproduced.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        // Levels of rows 2..n-1 in any order the table could hold, row 1 "\." and row n the total.
        const int rows = 2 + static_cast<int>(random() % 60);
        // Slot 0 is a filler that lets levels be indexed by row numbers from 1, while row i is
        // table[i - 1].
        std::vector<int> levels(1, 0);
        std::vector<FixtureDir> table;
        levels.push_back(1);
        table.push_back({"\\.", 1, 0, 0, 0, 0, 0, 0, 0, 0});
        int level = 2;
        for (int r = 0; r < rows; ++r) {
            // The level moves by -2 to +2 and is held within 2 to 7. A step from 2 to 4 gives a
            // row without its parent above it, which the connectors must cope with too.
            level = std::max(2, std::min(7, level + static_cast<int>(random() % 5) - 2));
            std::string path = "C:\\R";
            // The path gets level - 1 parts of one letter chosen by the row: row r = 1 at level 3
            // is C:\R\b\b. The last letter then tells which row a line came from.
            for (int l = 1; l < level; ++l) path += "\\" + std::string(1, static_cast<char>('a' + r % 26));
            levels.push_back(level);
            // levels counts R as a level of its own, since it takes the first column of the tree;
            // the table counts depth from below R and so holds one less.
            table.push_back({path, level - 1, 0, 0, 0, 0, 0, 0, 0, 0});
        }
        levels.push_back(1);
        table.push_back({"\\TOTAL", 1, 0, 0, 0, 0, 0, 0, 0, 0});
        SetRoot("C:\\R\\");
        SetDirs(table);

        // The table is deliberately left unsorted, because sorting would break the match between
        // its rows and levels.
        std::string report = Report(TreeReport);
        size_t start = report.find("\r\n", report.find("\r\n") + 2) + 2;  // after header and "C:\"
        start = report.find("\r\n", start) + 2;                             // after "└R" and "\." numbers
        for (size_t i = 2; i + 1 < levels.size(); ++i) {
            std::string expected = LiteralPrefix(levels, i) + std::string(1, table[i - 1].name.back());
            ASSERT_EQ(report.substr(start, expected.size()), expected) << "round " << round << " row " << i;
            start = report.find("\r\n", start) + 2;
        }
        // TOTAL must follow at once, which shows that no row was written twice or added.
        ASSERT_EQ(report.substr(start, 5), "TOTAL") << round;
    }
}

}  // namespace

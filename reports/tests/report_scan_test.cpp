// The reports of a tree walked and rolled up by the scan itself, not of a table made by hand.
#include "engine/drain.h"
#include "engine/true_paths.h"
#include "reports/tests/report_fixture.h"

namespace {

TEST_F(ScannedReportTest, EveryReportOfTheScannedWorkTree) {
    AddWorkFiles();
    Scan("c:\\work");
    ASSERT_STREQ(ScanRoot, "C:\\WORK\\");

    SortFor(FullPathReport);
    EXPECT_EQ(Report(FullPathReport), WorkFullPathReport());

    SortFor(TreeReport);
    EXPECT_EQ(Report(TreeReport), WorkTreeReport());

    Settings.Sort = SortSizeDescending;
    SortDirTable(FakeObserver(), Settings.Sort);
    EXPECT_EQ(ReportPaths(Report(LevelReport)),
              (std::vector<std::string>{R"(C:\WORK\SRC)", R"(C:\WORK\DOCS)", R"(\.)", "TOTAL"}));

    Settings.DspExt = ExtensionMode;
    Settings.Sort = SortSizeAscending;
    SortExtTable(FakeObserver(), Settings.Sort);
    EXPECT_EQ(Report(FullPathReport), WorkExtensionReport());
}

TEST_F(ScannedReportTest, AFileWithTheTotalsKeyIsReportedAsAnOrdinaryExtension) {
    AddFakeTree("C:\\WORK\\", {"A.TXT 1000", "B.*** 3000"});
    Scan("C:\\WORK\\");
    Settings.DspExt = ExtensionMode;
    Settings.Sort = SortSizeAscending;
    SortExtTable(FakeObserver(), Settings.Sort);
    EXPECT_EQ(Report(FullPathReport), Lines({
        R"( ExtName            Size        Gap      Ratio   File)",
        R"(  TXT                 1,000       3,096  25.00%    1)",
        R"(  ***                 3,000       1,096  75.00%    1)",
        R"(  TOTAL               4,000       4,192 100.00%    2)",
    }));
}

TEST_F(ScannedReportTest, AnAbortedScanCopiesNothing) {
    AddWorkFiles();
    // The abort comes in the roll-up, when the walk has appended every row.
    Fake().clockStep = DrainIntervalMs + 1;
    Fake().onDrain = [](uint64_t) {
        if (!Fake().status.empty() && Fake().status.back() == "只今、調査中です！！") AbortFlag = true;
    };
    Scan("C:\\WORK\\");
    ASSERT_GT(DirTab.count, 0u);
    EXPECT_FALSE(HasFinishedScan());
    EXPECT_EQ(MeasureReport(FullPathReport), 0u);
    EXPECT_EQ(MeasureReport(LevelReport), 0u);
    EXPECT_EQ(Report(TreeReport), Lines({
        R"( DirName                                Size        Gap      Ratio   File  Dir)",
    }));
}

// The level report of caf? lists the rows of the directory opened, not those of
// another directory that shows the same text.
TEST_F(ScannedReportTest, TheLevelReportOfADirectoryOfSharedTextIsItsOwn) {
    AddFakeTree(u"C:\\UNI\\", {u"café\\sub\\a 100", u"cafè\\sub\\a 20000"});
    Scan("C:\\UNI\\");
    SetCurrentLevel(2);
    SetCurrentPath("C:\\UNI\\caf?\\", CurrentTruePath);
    const struct { const char16_t* name; const char* size; } levels[] = {{u"café", "100"}, {u"cafè", "20,000"}};
    for (const auto& level : levels) {
        SetCurrentPath(CurrentPath, u"C:\\UNI\\" + std::u16string(level.name) + u"\\");
        std::string report = Report(LevelReport);
        EXPECT_EQ(ReportPaths(report), (std::vector<std::string>{R"(C:\UNI\caf?\sub)"})) << level.size;
        EXPECT_NE(report.find(std::string(" ") + level.size + " "), std::string::npos) << report;
    }
    SetCurrentPath(CurrentPath, TrueText());
}

}  // namespace

// The scan compared with an earlier CSV read as a stream: which earlier directory each row
// is, what vanished and how much it held, and the CSVs that are refused, the tables then
// keeping the comparison they had.
#include "engine/earlier_figures.h"
#include "reports/comparison.h"
#include "reports/csv_report.h"
#include "reports/tests/report_fixture.h"

namespace {

// Eleven columns; this is the second line of the CSVs below.
const std::string ColumnNames =
    "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories";

class ComparisonTest : public ScannedReportTest {
protected:
    void TearDown() override {
        // Ended before the base fixture goes, so that DirTab is not left compared for the test
        // that follows.
        EndComparison(&comparison);
        ScannedReportTest::TearDown();
    }

    EarlierError Compare(const std::string& csv) {
        TextSource text(&csv);
        return CompareWithEarlierCsv(text.source, &comparison);
    }

    // The earlier figures the tables keep for the directory of path, or "new".
    std::string FiguresOf(const char* path) {
        // The spelling must be the scan's, letter for letter. A directory with figures gives its
        // bytes and own bytes, as 4000/3000, and <no row> tells a mistyped path from a directory
        // that is new.
        for (uint32_t i = 1; i <= DirTab.count; ++i) {
            std::string p;
            if (CsvRowKind(i) != CsvKindDirectory || !CsvRowPath(i, &p) || p != path) continue;
            EarlierFigures then;
            if (!EarlierFiguresOf(&DirTab, &DirTab.rows[i], &then)) return "new";
            return std::to_string(then.bytes) + "/" + std::to_string(then.ownBytes);
        }
        return "<no row>";
    }

    std::vector<std::string> VanishedPaths() const {
        std::vector<std::string> paths;
        for (const EarlierRow& row : comparison.vanished) paths.push_back(row.path);
        return paths;
    }

    Comparison comparison;
};

TEST_F(ComparisonTest, EachDirectoryIsFoundByItsPathAndTheVanishedAreCountedOnce) {
    AddWorkFiles();
    AddFakeTree("C:\\WORK\\", {"NEW\\X.TXT 700"});
    Scan("C:\\WORK");
    // GONE\DEEP comes after SRC, so its place inside GONE has to be found without the two lines
    // being neighbours, and docs\old is in lower case.
    ASSERT_EQ(Compare(Lines({
                  "Scanned,2024-05-06 07:08:09,C:\\WORK", ColumnNames,
                  ".,C:\\WORK,0,100,3996,1,4,100,3996,1,4",
                  "dir,C:\\WORK\\DOCS,1,4000,0,3,1,3000,0,2,1",
                  "dir,c:\\work\\docs\\old,2,1000,0,1,0,1000,0,1,0",
                  "dir,C:\\WORK\\GONE,1,600,0,1,1,100,0,1,1",
                  "dir,C:\\WORK\\SRC,1,9000,0,3,0,9000,0,3,0",
                  "dir,C:\\WORK\\GONE\\DEEP,2,500,0,1,0,500,0,1,0",
                  "dir,C:\\WORK\\GONE2,1,50,0,1,0,50,0,1,0",
                  "TOTAL,C:\\WORK,0,14650,0,9,6,,,,",
              })).problem,
              EarlierRead);
    EXPECT_TRUE(ComparedWithEarlier(&DirTab));
    EXPECT_EQ(comparison.time, "2024-05-06 07:08:09");
    EXPECT_EQ(comparison.root, "C:\\WORK");
    EXPECT_EQ(FiguresOf("C:\\WORK\\DOCS"), "4000/3000");
    EXPECT_EQ(FiguresOf("C:\\WORK\\DOCS\\OLD"), "1000/1000");   // ASCII letters without case
    EXPECT_EQ(FiguresOf("C:\\WORK\\SRC"), "9000/9000");
    EXPECT_EQ(FiguresOf("C:\\WORK\\NEW"), "new");
    EXPECT_EQ(VanishedPaths(), (std::vector<std::string>{"C:\\WORK\\GONE", "C:\\WORK\\GONE\\DEEP", "C:\\WORK\\GONE2"}));
    // GONE holds GONE\DEEP: its 500 bytes are in GONE's 600.
    EXPECT_EQ(comparison.vanishedBytes, 650u);
    // The root's files and the total row are the earlier scan's too.
    const DirRecord& total = DirTab.rows[DirTab.count];
    EXPECT_EQ(total.sizeTree, 14300u);
    EXPECT_EQ(RowChange(&DirTab, &total, false), 14300 - 14650);
}

TEST_F(ComparisonTest, OfTwoDirectoriesDifferingInCaseTheOneOfTheSameSpellingIsTaken) {
    // Linux names: Wine lists both, and an earlier scan that had one of them.
    AddFakeTree("C:\\TWIN\\", {"Data\\a.txt 10", "DATA\\b.txt 20"});
    Scan("C:\\TWIN");
    // The CSV has DATA alone, yet both scanned directories match it when case is ignored.
    ASSERT_EQ(Compare(Lines({"Scanned,2024-05-06 07:08:09,C:\\TWIN", ColumnNames, "dir,C:\\TWIN\\DATA,1,5,0,1,0,5,0,1,0",
                             "TOTAL,C:\\TWIN,0,5,0,1,1,,,,"}))
                  .problem,
              EarlierRead);
    EXPECT_EQ(FiguresOf("C:\\TWIN\\DATA"), "5/5");
    // The looser match must not hand DATA's figures to Data as well.
    EXPECT_EQ(FiguresOf("C:\\TWIN\\Data"), "new");
}

TEST_F(ComparisonTest, ACsvThatIsRefusedLeavesTheComparisonThatWas) {
    AddWorkFiles();
    Scan("C:\\WORK");
    // The root is given as c:\work, so the scan root is matched without regard to case.
    const std::string sound = Lines({"Scanned,2024-05-06 07:08:09,c:\\work", ColumnNames,
                                     "dir,C:\\WORK\\SRC,1,9000,0,3,0,9000,0,3,0", "TOTAL,C:\\WORK,0,9000,0,3,1,,,,"});
    // A comparison has to stand first, or the cases could not show that a refusal leaves it alone.
    ASSERT_EQ(Compare(sound).problem, EarlierRead);
    struct Case {
        const char* label;
        std::string csv;
        EarlierProblem problem;
        // Counted from 1, with the Scanned line as the first.
        size_t line;
    };
    const Case cases[] = {
        {"another root", Lines({"Scanned,2024-05-06 07:08:09,C:\\WORK2", ColumnNames, "TOTAL,C:\\WORK2,0,0,0,0,0,,,,"}),
         EarlierOtherRoot, 1},
        {"a root below", Lines({"Scanned,2024-05-06 07:08:09,C:\\WORK\\SRC", ColumnNames}), EarlierOtherRoot, 1},
        {"a directory of the scan twice",
         Lines({"Scanned,t,C:\\WORK", ColumnNames, "dir,C:\\WORK\\SRC,1,1,0,0,0,1,0,0,0",
                "dir,C:\\WORK\\src,1,1,0,0,0,1,0,0,0", "TOTAL,C:\\WORK,0,2,0,0,2,,,,"}),
         EarlierPathTwice, 4},
        {"a vanished directory twice",
         Lines({"Scanned,t,C:\\WORK", ColumnNames, "dir,C:\\WORK\\GONE,1,1,0,0,0,1,0,0,0",
                "dir,C:\\WORK\\gone,1,1,0,0,0,1,0,0,0", "TOTAL,C:\\WORK,0,2,0,0,2,,,,"}),
         EarlierPathTwice, 4},
        {"cut short", Lines({"Scanned,t,C:\\WORK", ColumnNames, "dir,C:\\WORK\\DOCS,1,1,0,0,0,1,0,0,0"}), EarlierNoTotal,
         4},
        {"not UTF-8", Lines({"Scanned,t,C:\\WORK", ColumnNames, "dir,C:\\WORK\\caf\xE9,1,1,0,0,0,1,0,0,0"}),
         EarlierNotText, 3},
    };
    // The cases share one comparison, so damage done by one refusal would show in those after it
    // too.
    for (const Case& c : cases) {
        Comparison before = comparison;
        EarlierError error = Compare(c.csv);
        EXPECT_EQ(error.problem, c.problem) << c.label;
        EXPECT_EQ(error.line, c.line) << c.label;
        EXPECT_EQ(FiguresOf("C:\\WORK\\SRC"), "9000/9000") << c.label;
        // The cut CSV has a sound DOCS row before the point where it is refused; new shows that
        // its figures did not reach the tables.
        EXPECT_EQ(FiguresOf("C:\\WORK\\DOCS"), "new") << c.label;
        EXPECT_EQ(comparison.root, before.root) << c.label;
    }
    // Ending clears both sides: the tables' figures and the comparison's own root.
    EndComparison(&comparison);
    EXPECT_FALSE(ComparedWithEarlier(&DirTab));
    EXPECT_EQ(comparison.root, "");
}

TEST_F(ComparisonTest, ANewScanEndsTheComparison) {
    AddWorkFiles();
    Scan("C:\\WORK");
    ASSERT_EQ(Compare(Lines({"Scanned,t,C:\\WORK", ColumnNames, "TOTAL,C:\\WORK,0,0,0,0,0,,,,"})).problem,
              EarlierRead);
    ASSERT_TRUE(ComparedWithEarlier(&DirTab));
    // The same root again, with no EndComparison between: the scan alone has to end it.
    Scan("C:\\WORK");
    EXPECT_FALSE(ComparedWithEarlier(&DirTab));
}

}  // namespace

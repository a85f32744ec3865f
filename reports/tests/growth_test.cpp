// What grew since an earlier scan: the changes matched by directory, and both listings
// of them after files are added, grown and removed.
#include "reports/csv_report.h"
#include "reports/growth.h"
#include "reports/tests/report_fixture.h"

namespace {

// One line of a growth listing, reduced to what the tests compare.
struct Growth {
    std::string kind, path;
    int64_t change;
    GrowthState state;
    // All four parts count, so a directory listed with the right change but as new instead of kept
    // is a difference.
    bool operator==(const Growth& o) const {
        return kind == o.kind && path == o.path && change == o.change && state == o.state;
    }
};

// GoogleTest prints a value through this operator when a check fails; without it a Growth would
// show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Growth& g) {
    return out << g.kind << " " << g.path << " " << g.change << " " << g.state;
}

// Scan comes first, since ReadEarlier checks the earlier root against that of the tables.
// ListedGrowth then compares and fills rows, and GrowthCsv and GrowthReport write whatever rows
// holds, so they come after it.
class GrowthTest : public ScannedReportTest {
protected:
    void TearDown() override {
        EndComparison(&comparison);
        ScannedReportTest::TearDown();
    }

    // Keeps the CSV twice, as text and as the scan read from it, for the two ways of comparing in
    // ListedGrowth. A failed ASSERT leaves only this function: the calling test goes on.
    void ReadEarlier(const std::string& csv) {
        earlierCsv = csv;
        TextSource text(&csv);
        ASSERT_EQ(ReadEarlierScan(text.source, &earlier).problem, EarlierRead);
        std::string root;
        ASSERT_TRUE(CsvRootPath(&root));
        ASSERT_TRUE(SameScanRoot(earlier, root));
    }

    // The tables compared with the earlier CSV as the window does, read as a stream; and
    // as kestrel-report does, with the earlier scan read before: both must list the same.
    std::vector<Growth> ListedGrowth(bool own = false) {
        // Puts the table into path order before either comparison, so both begin with the same
        // order of rows.
        SortDirTable(FakeObserver(), PathOrder);
        TextSource text(&earlierCsv);
        EXPECT_EQ(CompareWithEarlierCsv(text.source, &comparison).problem, EarlierRead);
        std::vector<Growth> streamed = Listed(own);
        // The comparison is given the scan to take over, so it gets a copy. earlier stays whole,
        // and a test can call ListedGrowth again, as the one for own figures does with true and
        // then false.
        EarlierScan held = earlier;
        EXPECT_TRUE(CompareWithEarlierScan(std::move(held), &comparison));
        std::vector<Growth> listed = Listed(own);
        EXPECT_EQ(streamed, listed);
        return listed;
    }

    // Lists into rows and copies what the tests compare, so the result outlasts the next listing,
    // which fills rows anew.
    std::vector<Growth> Listed(bool own) {
        EXPECT_TRUE(ListGrowth(comparison, own, &rows));
        std::vector<Growth> listed;
        for (const GrowthRow& row : rows) {
            // A directory gone since the earlier scan has no row in the tables: row.row is null,
            // and its kind and path come from the earlier row instead.
            std::string kind = row.row ? CsvRowKind(row.row) : row.removed->kind;
            std::string path;
            if (row.row) CsvRowPath(row.row, &path);
            else path = row.removed->path;
            listed.push_back(Growth{kind, path, row.change, row.state});
        }
        return listed;
    }

    // Writes the last listing made. The time is fixed, so the bytes can be compared whole.
    std::string GrowthCsv() {
        std::string text;
        TextSink sink = {&text, PutInString};
        EXPECT_EQ(WriteGrowthCsv(sink, "2024-06-07 08:09:10", rows), 0);
        return text;
    }

    std::string GrowthReport(bool own = false) {
        std::string text;
        TextSink sink = {&text, PutInString};
        EXPECT_EQ(WriteGrowthPathReport(sink, rows, comparison.root, own), 0);
        return text;
    }

    // The work tree scanned, kept as the earlier CSV, changed and scanned again.
    void ScanChangedWorkTree() {
        AddWorkFiles();
        Scan("C:\\WORK");
        // Csv() writes the tables of the latest scan, so the earlier CSV has to be taken before
        // the files change and the second Scan fills the tables again.
        ReadEarlier(Csv());
        ChangeWorkFiles();
        Scan("C:\\WORK");
    }

    // Between the two scans: NEW with a 700-byte file, SRC grown by P.EXE, DOCS\OLD gone.
    void ChangeWorkFiles() {
        AddFakeTree("C:\\WORK\\", {"NEW\\X.TXT 700", "SRC\\P.EXE 3000"});
        // OLD stands in two places: as an entry in the listing of DOCS and as a listing of its
        // own. Both have to go, or the fake disk would contradict itself.
        auto& docs = Fake().dirs["C:\\WORK\\DOCS\\"];
        for (auto entry = docs.begin(); entry != docs.end(); ++entry) {
            if (entry->name == "OLD") {
                // erase makes entry invalid, so the loop must be left before it is advanced.
                docs.erase(entry);
                break;
            }
        }
        Fake().dirs.erase("C:\\WORK\\DOCS\\OLD\\");
    }

    // Kept as text because each ListedGrowth reads it again from the start as a new stream.
    std::string earlierCsv;
    EarlierScan earlier;
    Comparison comparison;
    std::vector<GrowthRow> rows;
};

TEST_F(GrowthTest, AddedGrownAndRemovedDirectoriesByGrowthLargestFirst) {
    ScanChangedWorkTree();

    // DOCS had 3500 bytes and has 3000, so it shrinks by the 500 of OLD, and the two equal changes
    // come in path order. The total grows by 3000 + 700 - 500 = 3200; OLD is already within DOCS
    // and is not taken off twice. TOTAL is last in spite of the largest change.
    EXPECT_EQ(ListedGrowth(), (std::vector<Growth>{
        {"dir", "C:\\WORK\\SRC", 3000, GrowthKept},
        {"dir", "C:\\WORK\\NEW", 700, GrowthNew},
        {".", "C:\\WORK", 0, GrowthKept},
        {"dir", "C:\\WORK\\DOCS", -500, GrowthKept},
        {"dir", "C:\\WORK\\DOCS\\OLD", -500, GrowthRemoved},
        {"TOTAL", "C:\\WORK", 3200, GrowthKept},
    }));

    // A new directory leaves Earlier bytes empty. A removed one leaves all eight present figures
    // empty and gives only its earlier bytes and the change. A directory in both scans has an
    // empty State.
    EXPECT_EQ(GrowthCsv(), "\xEF\xBB\xBF" + Lines({
        "Scanned,2024-06-07 08:09:10,C:\\WORK",
        "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories,"
        "Earlier bytes,Change,State",
        "dir,C:\\WORK\\SRC,1,13000,3384,4,0,13000,3384,4,0,10000,3000,",
        "dir,C:\\WORK\\NEW,1,700,3396,1,0,700,3396,1,0,,700,new",
        ".,C:\\WORK,0,100,3996,1,3,100,3996,1,3,100,0,",
        "dir,C:\\WORK\\DOCS,1,3000,5192,2,0,3000,5192,2,0,3500,-500,",
        "dir,C:\\WORK\\DOCS\\OLD,2,,,,,,,,,500,-500,removed",
        "TOTAL,C:\\WORK,0,16800,15968,8,3,,,,,13600,3200,",
    }));

    // The rows are listed already, and the report keeps their order by growth although Sort asks
    // for size: NEW with 700 bytes stays above DOCS with 3000. The ratio is the share of the
    // total, for SRC 13000 / 16800 = 77.38%.
    Settings.Sort = SortSizeDescending;
    EXPECT_EQ(GrowthReport(), Lines({
        R"(       Change      Size        Gap      Ratio   File  Dir  DirName)",
        R"(       +3,000        13,000       3,384  77.38%    4/   0  C:\WORK\SRC)",
        R"(          new           700       3,396   4.17%    1/   0  C:\WORK\NEW)",
        R"(            0           100       3,996   0.60%    1/   3  \.)",
        R"(         -500         3,000       5,192  17.86%    2/   0  C:\WORK\DOCS)",
        R"(      removed           500                                C:\WORK\DOCS\OLD)",
        R"(       +3,200        16,800      15,968 100.00%    8/   3  TOTAL)",
    }));
}

// The largest size an earlier CSV may give: a directory of 2^63 - 1 bytes gone since is
// the largest shrinking, listed last before the total, with its sign.
TEST_F(GrowthTest, AVanishedDirectoryOfTheLargestSizeReadShrinksByAllOfIt) {
    AddWorkFiles();
    Scan("C:\\WORK");
    std::string csv = Csv();
    size_t total = csv.find("TOTAL,");
    ASSERT_NE(total, std::string::npos);
    // Goes in before the total, since a row after it is refused. The total is left at its old
    // figure: the reading does not check that the rows add up to it.
    csv.insert(total, "dir,C:\\WORK\\GONE,1,9223372036854775807,0,0,0,9223372036854775807,0,0,0\r\n");
    ReadEarlier(csv);
    std::vector<Growth> listed = ListedGrowth();
    // The row looked at is the last but one, and with fewer than two rows the subtraction below
    // would wrap round.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[listed.size() - 2], (Growth{"dir", "C:\\WORK\\GONE", -INT64_MAX, GrowthRemoved}));
}

// Kilobytes are rounded to the nearest: 13000 bytes show as 13K and 500 as 0K. The sign comes from
// the exact change, so the 500 bytes lost from DOCS show as -0K, while the unchanged root shows
// 0K.
TEST_F(GrowthTest, TheReportFollowsTheUnitAndTheRelativePathsOption) {
    ScanChangedWorkTree();
    ListedGrowth();
    Settings.DspByte = UnitKiloByte;
    // With 0 here the paths are written relative to the root, which a line of its own names above
    // the table.
    Settings.CutPathCopy = 0;
    EXPECT_EQ(GrowthReport(), "[Seach Directory] C:\\WORK\\\r\n\n" + Lines({
        R"(       Change      Size        Gap      Ratio   File  Dir  DirName)",
        R"(          +3K           13K          3K  77.38%    4/   0  SRC)",
        R"(          new            1K          3K   4.17%    1/   0  NEW)",
        R"(           0K            0K          4K   0.60%    1/   3  \.)",
        R"(          -0K            3K          5K  17.86%    2/   0  DOCS)",
        R"(      removed            0K                                DOCS\OLD)",
        R"(          +3K           16K         16K 100.00%    8/   3  TOTAL)",
    }));
}

TEST_F(GrowthTest, OwnFiguresAreComparedWhenTheReportShowsThem) {
    AddWorkFiles();
    Scan("C:\\WORK");
    ReadEarlier(Csv());
    AddFakeTree("C:\\WORK\\", {"DOCS\\OLD\\D.TXT 50"});
    Scan("C:\\WORK");
    // DOCS grew through OLD only: its own files are as they were.
    EXPECT_EQ(ListedGrowth(true), (std::vector<Growth>{
        {"dir", "C:\\WORK\\DOCS\\OLD", 50, GrowthKept},
        {".", "C:\\WORK", 0, GrowthKept},
        {"dir", "C:\\WORK\\DOCS", 0, GrowthKept},
        {"dir", "C:\\WORK\\SRC", 0, GrowthKept},
        {"TOTAL", "C:\\WORK", 50, GrowthKept},
    }));
    // Over subtrees DOCS and DOCS\OLD both grow by 50, and DOCS comes first by its path.
    EXPECT_EQ(ListedGrowth(false)[0], (Growth{"dir", "C:\\WORK\\DOCS", 50, GrowthKept}));
}

TEST_F(GrowthTest, AGrowthListingReadBackIsAnEarlierScanWithoutItsRemovedRows) {
    ScanChangedWorkTree();
    ListedGrowth();
    // Paths that differ from the scan's only in letter case are the same directories.
    std::string listing = GrowthCsv();
    // Puts the whole listing into lower case, and the lines below give back the words the reading
    // goes by: Scanned, the headings it looks up and the kind TOTAL. "dir" and "removed" are in
    // lower case as they are.
    for (char& c : listing)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    listing.replace(listing.find("scanned"), 7, "Scanned");
    listing.replace(listing.find("kind,path,depth,bytes"), 21, "Kind,Path,Depth,Bytes");
    listing.replace(listing.find("own bytes"), 9, "Own bytes");
    listing.replace(listing.find("state"), 5, "State");
    // Only a TOTAL at the start of a line is changed, so a path with that word would be left
    // alone. Each replacement removes one match, so the search comes to an end.
    for (size_t at; (at = listing.find("\r\ntotal,")) != std::string::npos;) listing.replace(at, 8, "\r\nTOTAL,");
    ReadEarlier(listing);
    // SRC, NEW, the root's files, DOCS and the total; the removed OLD is left out.
    EXPECT_EQ(earlier.rows.size(), 5u);
    EXPECT_EQ(ListedGrowth(), (std::vector<Growth>{
        {".", "C:\\WORK", 0, GrowthKept},
        {"dir", "C:\\WORK\\DOCS", 0, GrowthKept},
        {"dir", "C:\\WORK\\NEW", 0, GrowthKept},
        {"dir", "C:\\WORK\\SRC", 0, GrowthKept},
        {"TOTAL", "C:\\WORK", 0, GrowthKept},
    }));
}

// A and Z are the ends of the range, where a bound that is off by one would leave a letter
// unfolded. The names differ in both directions: ZOO is zoo in the earlier scan, and za is ZA.
TEST_F(GrowthTest, PathsThatDifferInTheCaseOfAsciiLettersFromAToZAreTheSameDirectories) {
    AddFakeTree("C:\\AZ\\", {"ZOO\\a.txt 10", "AREA\\b.txt 20", "za\\c.txt 5"});
    Scan("C:\\AZ");
    ReadEarlier(Lines({
        "Scanned,2024-05-06 07:08:09,c:\\az",
        "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories",
        ".,c:\\az,0,0,0,0,3,0,0,0,3",
        "dir,c:\\az\\zoo,1,10,4086,1,0,10,4086,1,0",
        "dir,c:\\az\\area,1,20,4076,1,0,20,4076,1,0",
        "dir,C:\\AZ\\ZA,1,5,4091,1,0,5,4091,1,0",
        "TOTAL,c:\\az,0,35,12253,3,3,,,,",
    }));
    std::vector<Growth> listed = ListedGrowth();
    // A directory that found no match would be listed twice, once as new and once as removed, so
    // the count of five shows that each was matched.
    ASSERT_EQ(listed.size(), 5u);
    // Kind and path are taken from the row itself, so this checks only that the change is 0 and
    // the state is kept.
    for (const Growth& g : listed) EXPECT_EQ(g, (Growth{g.kind, g.path, 0, GrowthKept}));
}

TEST_F(GrowthTest, OnlyTheSameRootIsComparedWith) {
    AddWorkFiles();
    Scan("C:\\WORK");
    struct Case {
        const char* root;
        bool same;
    };
    const Case cases[] = {{"C:\\WORK", true}, {"c:\\work", true}, {"C:\\WORK2", false}, {"C:\\", false},
                          {"C:\\WORK\\DOCS", false}};
    for (const Case& c : cases) {
        // Only the root matters here, so it is set by hand without reading a CSV. Besides the same
        // path in two cases there are a longer name, the parent and a directory below.
        earlier.root = c.root;
        std::string root;
        ASSERT_TRUE(CsvRootPath(&root));
        EXPECT_EQ(SameScanRoot(earlier, root), c.same) << c.root;
    }
}

}  // namespace

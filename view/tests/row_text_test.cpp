/*
 * Builds the six text cells, the bar ratio and the colour of one list row from the directory or
 * extension table, and checks them against figures worked out by hand. A test fills the tables,
 * sets the global Settings, then calls Build, which leaves the whole-number ratio and the colour
 * in the fixture for the checks that follow. The unit, the ratio base, the own-figures option and
 * the display mode all come from Settings or globals, so they must be set before the call. The
 * last tests join the same figures into one fixed-width line.
 */
#include "view/row_text.h"
#include "view/tests/view_fixture.h"
#include <climits>

namespace {

// Cells copied out as strings, so a row can be compared as a whole instead of with six separate
// character array checks.
struct Texts {
    std::string name, size, gap, ratio, files, dirs;
    bool operator==(const Texts& o) const {
        return name == o.name && size == o.size && gap == o.gap && ratio == o.ratio &&
               files == o.files && dirs == o.dirs;
    }
};

// GoogleTest prints a failed comparison through this operator; without it a mismatch would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Texts& t) {
    return out << "[" << t.name << "|" << t.size << "|" << t.gap << "|" << t.ratio << "|"
               << t.files << "|" << t.dirs << "]";
}

class RowTextTest : public ViewTest {
protected:
    // Zeroes the cells first, so a cell that BuildRowCells leaves alone reads as an empty string.
    // The return value and the colour go into members, which means that a check on ratio or colour
    // speaks of the latest Build and has to come after it.
    Texts Build(int32_t row, bool own = false) {
        RowCells cells;
        std::memset(&cells, 0, sizeof cells);
        ratio = BuildRowCells(&cells, level, row, own, &colour);
        return Texts{cells.name, cells.size, cells.gap, cells.ratio, cells.files, cells.dirs};
    }
    LevelRows level;   // the top level unless a test lists a deeper one
    int ratio = -1;
    uint32_t colour = 0;
};

// Windows colour values are laid out as 0x00BBGGRR, so the high byte here is blue and the low byte
// is red.
const uint32_t Blue = 0x00FF0000, Red = 0x000000FF;

// The percentage keeps two decimals while the returned ratio drops the fraction: 10,000 of 13,600
// is 73.529, giving "73.53%" and 73. Kilobyte cells round to the nearest unit instead: 10,000 /
// 1024 is 9.77 and gives 10K, 3,500 / 1024 is 3.42 and gives 3K. The unit has no effect on the
// ratio.
TEST_F(RowTextTest, DirectoryRowsInEachUnit) {
    // Rows of the walk order: OLD, DOCS, SRC, \., \TOTAL.
    struct Case {
        int unit;
        int32_t row;
        Texts expected;
        int ratio;
        uint32_t colour;
    } cases[] = {
        {UnitByte, 0, {" OLD", "500", "3,596", "3.68%", "1", "0"}, 3, Blue},
        {UnitByte, 1, {" DOCS", "3,500", "8,788", "25.74%", "3", "1"}, 25, Blue},
        {UnitByte, 2, {" SRC", "10,000", "2,288", "73.53%", "3", "0"}, 73, Blue},
        {UnitByte, 3, {" .", "100", "3,996", "0.74%", "1", "2"}, 0, Blue},
        {UnitByte, 4, {" TOTAL", "13,600", "15,072", "100.00%", "7", "3"}, 100, Red},
        {UnitKiloByte, 0, {" OLD", "0K", "4K", "3.68%", "1", "0"}, 3, Blue},
        {UnitKiloByte, 1, {" DOCS", "3K", "9K", "25.74%", "3", "1"}, 25, Blue},
        {UnitKiloByte, 2, {" SRC", "10K", "2K", "73.53%", "3", "0"}, 73, Blue},
        {UnitKiloByte, 3, {" .", "0K", "4K", "0.74%", "1", "2"}, 0, Blue},
        {UnitKiloByte, 4, {" TOTAL", "13K", "15K", "100.00%", "7", "3"}, 100, Red},
        {UnitMegaByte, 2, {" SRC", "0M", "0M", "73.53%", "3", "0"}, 73, Blue},
        {UnitMegaByte, 4, {" TOTAL", "0M", "0M", "100.00%", "7", "3"}, 100, Red},
        // An unknown unit leaves the four value cells empty.
        {105, 1, {" DOCS", "", "", "25.74%", "", ""}, 25, Blue},
    };
    SetDirs(WorkTree());
    for (const Case& c : cases) {
        Settings.DspByte = c.unit;
        EXPECT_EQ(Build(c.row), c.expected) << "unit " << c.unit << " row " << c.row;
        EXPECT_EQ(ratio, c.ratio) << "unit " << c.unit << " row " << c.row;
        EXPECT_EQ(colour, c.colour) << "unit " << c.unit << " row " << c.row;
    }
}

// Half a unit rounds up: a gap of 524,288 is exactly half a megabyte and gives 1M, one byte less
// gives 0M. 16,777,727 bytes are 16,384K and 511 bytes, yet the text expected is 16,385K, so plain
// integer rounding would not match this row. The 5 GB sizes need more than 32 bits.
TEST_F(RowTextTest, LargeSizesScaleToMegabytes) {
    struct Case {
        uint64_t size, gap;
        int unit;
        const char* sizeText;
        const char* gapText;
    } cases[] = {
        {10485760, 524288, UnitMegaByte, "10M", "1M"},
        {10485760, 524287, UnitMegaByte, "10M", "0M"},
        {16777727, 511, UnitKiloByte, "16,385K", "0K"},
        {5368709120ull, 512, UnitKiloByte, "5,242,880K", "1K"},
        {5368709120ull, 4096, UnitByte, "5,368,709,120", "4,096"},
    };
    for (const Case& c : cases) {
        SetDirs({
            {"C:\\BIG", 1, 0, 0, 1, 1, c.size, c.size, c.gap, c.gap},
            {"\\.", 1, 1, 1, 0, 0, 0, 0, 0, 0},
            {"\\TOTAL", 1, 1, 1, 1, 1, c.size, c.size, c.gap, c.gap},
        });
        Settings.DspByte = c.unit;
        Texts t = Build(0);
        EXPECT_EQ(t.size, c.sizeText) << c.size;
        EXPECT_EQ(t.gap, c.gapText) << c.gap;
        EXPECT_EQ(t.ratio, "100.00%");
    }
}

// With DRVFlag 1 the base is the scan's total of 13,600, with 0 it is ScanDriveCapacity. DOCS has
// 3,500 bytes, so 3,500 / 27,200 gives 12.87% and a ratio of 12. A capacity of zero must give 0
// and not a division by zero, and a capacity below the total is not capped at 100%.
TEST_F(RowTextTest, RatioBaseFollowsTheDriveOption) {
    struct Case {
        int drvFlag;
        uint64_t capacity;
        int32_t row;
        const char* ratioText;
        int ratio;
    } cases[] = {
        {1, 27200, 4, "100.00%", 100},   // the whole scan
        {1, 27200, 1, "25.74%", 25},
        {0, 27200, 4, "50.00%", 50},     // the drive: TOTAL below 100%
        {0, 27200, 1, "12.87%", 12},
        {0, 0, 1, "0.00%", 0},           // no capacity known
        {0, 1000, 4, "1360.00%", 1360},
    };
    SetDirs(WorkTree());
    for (const Case& c : cases) {
        Settings.DRVFlag = c.drvFlag;
        ScanDriveCapacity = c.capacity;
        EXPECT_EQ(Build(c.row).ratio, c.ratioText) << c.drvFlag << " " << c.capacity << " " << c.row;
        EXPECT_EQ(ratio, c.ratio);
    }
}

TEST_F(RowTextTest, RatioFarBeyondIntRangeStaysDefined) {
    SetDirs({
        {"C:\\HUGE", 1, 0, 0, 1, 1, UINT64_MAX, UINT64_MAX, 0, 0},
        {"\\TOTAL", 1, 1, 1, 1, 1, UINT64_MAX, UINT64_MAX, 0, 0},
    });
    Settings.DRVFlag = 0;
    // A base of one byte makes the percentage about 1.8e21. Converting such a floating-point value
    // to int is undefined in C++, so the result has to be limited to INT_MAX first.
    ScanDriveCapacity = 1;
    Build(0);
    EXPECT_EQ(ratio, INT_MAX);
}

// The own figures appear just when own is true and CurClipCopy is 0. DOCS then leaves out its
// sub-directory OLD: 3,500 - 500 = 3,000 bytes and 3 - 1 = 2 files, with the ratio still taken
// against 13,600.
TEST_F(RowTextTest, OwnValuesOptionShowsTheDirectorysOwnFigures) {
    struct Case {
        int curClipCopy;
        bool own;
        Texts expected;
    } cases[] = {
        {0, true, {" DOCS", "3,000", "5,192", "22.06%", "2", "1"}},
        {1, true, {" DOCS", "3,500", "8,788", "25.74%", "3", "1"}},
        {0, false, {" DOCS", "3,500", "8,788", "25.74%", "3", "1"}},
    };
    SetDirs(WorkTree());
    for (const Case& c : cases) {
        Settings.CurClipCopy = c.curClipCopy;
        EXPECT_EQ(Build(1, c.own), c.expected) << c.curClipCopy << " " << c.own;
    }
}

TEST_F(RowTextTest, DeeperLevelShowsTheLevelCopiesAgainstTheWholeScan) {
    SetDirs(WorkTree());
    SetCurrentLevel(2);
    // Table indexes run one ahead of row numbers: row 1 of the list is DirTab.rows[2].
    level.dotIndex = 2;             // DOCS is listed
    level.dot = DirTab.rows[2];
    // The "." row stands for what lies directly in DOCS, so its tree figures are cut down to DOCS
    // without OLD: 3,000 + 500 makes the 3,500 of the level's total, and 5,192 + 3,596 makes
    // 8,788.
    level.dot.subdirsTree = 1, level.dot.filesTree = 2, level.dot.sizeTree = 3000, level.dot.gapTree = 5192;
    level.dot.name = const_cast<char*>("\\.");
    // This copy still carries the DOCS path as its name, yet row 4 must read " TOTAL": just the
    // figures come from the level.
    level.total = DirTab.rows[2];

    EXPECT_EQ(Build(1), (Texts{" .", "3,000", "5,192", "22.06%", "2", "1"}));
    EXPECT_EQ(colour, Blue);
    EXPECT_EQ(Build(4), (Texts{" TOTAL", "3,500", "8,788", "25.74%", "3", "1"}));
    EXPECT_EQ(colour, Red);
    // A row that is neither the listed directory nor the total keeps its table figures.
    EXPECT_EQ(Build(0), (Texts{" OLD", "500", "3,596", "3.68%", "1", "0"}));
    EXPECT_EQ(colour, Blue);
}

// In code page 932 the second byte of a character may be 0x5C, the code of the backslash, so the
// search must step by characters. A path that ends in a backslash leaves just the leading space.
TEST_F(RowTextTest, NameCellIsTheTextAfterTheLastRealBackslash) {
    std::string longPlain = "C:" + std::string(1021, 'a');           // 1023 bytes, no backslash
    std::string longWide = "x";
    for (int i = 0; i < 511; ++i) longWide += "表";                  // 1023 bytes
    struct Case {
        // The leading space takes one byte of the cell, so a 1,023-byte name keeps 1,022. In the
        // wide name byte 1,022 would be a lead byte alone, so the cut falls back to 1,021: the "x"
        // and 510 whole characters.
        std::string path;
        std::string name;
    } cases[] = {
        {"C:\\A\\表", " 表"},                   // 表 ends in 0x5C
        {"C:\\表\\ソ", " ソ"},
        {"C:\\", " "},
        {"C:", " C:"},
        {"C:\\" + std::string(1020, 'b'), " " + std::string(1020, 'b')},
        {longPlain, " " + longPlain.substr(0, 1022)},
        {longWide, " " + longWide.substr(0, 1021)},   // cut before a whole character
    };
    for (const Case& c : cases) {
        SetDirs({
            {c.path, 1, 0, 0, 0, 0, 0, 0, 0, 0},
            {"\\TOTAL", 1, 1, 1, 0, 0, 0, 0, 0, 0},
        });
        Texts t = Build(0);
        EXPECT_EQ(t.name, c.name) << c.path.size();
        EXPECT_LT(t.name.size(), static_cast<size_t>(NameCellSize));
    }
}

TEST_F(RowTextTest, EmptyTableLeavesTheCellsAsTheyWere) {
    RowCells cells;
    std::memset(&cells, 'q', sizeof cells);
    // Ends each cell after five letters, so the cells hold valid strings. The whole structure is
    // compared afterwards, including the bytes behind the terminators.
    cells.name[5] = cells.size[5] = cells.gap[5] = cells.ratio[5] = cells.files[5] = cells.dirs[5] = 0;
    RowCells before = cells;
    for (int mode : {DirectoryMode, ExtensionMode}) {
        Settings.DspExt = mode;
        uint32_t c = 0;
        EXPECT_EQ(BuildRowCells(&cells, level, 0, false, &c), 0);
        EXPECT_EQ(std::memcmp(&cells, &before, sizeof cells), 0) << "mode " << mode;
    }
}

// Row 5 is the first one past the five directory rows, and also lies past the three extension
// rows.
TEST_F(RowTextTest, RowOutsideTheTableGivesEmptyCells) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    for (int mode : {DirectoryMode, ExtensionMode})
        for (int32_t row : {-1, 5, 1000}) {
            Settings.DspExt = mode;
            EXPECT_EQ(Build(row), (Texts{})) << mode << " " << row;
            EXPECT_EQ(ratio, 0);
        }
}

// The "***" record is shown as " TOTAL", and the directory count stays empty because an extension
// has none. Passing true for own changes nothing here.
TEST_F(RowTextTest, ExtensionRows) {
    struct Case {
        int unit;
        int drvFlag;
        int32_t row;
        Texts expected;
        uint32_t colour;
    } cases[] = {
        {UnitByte, 1, 0, {" TXT", "3,500", "8,788", "25.74%", "3", ""}, Blue},
        {UnitByte, 1, 1, {" EXE", "10,100", "6,284", "74.26%", "4", ""}, Blue},
        {UnitByte, 1, 2, {" TOTAL", "13,600", "15,072", "100.00%", "7", ""}, Red},
        {UnitKiloByte, 1, 1, {" EXE", "10K", "6K", "74.26%", "4", ""}, Blue},
        {UnitByte, 0, 2, {" TOTAL", "13,600", "15,072", "50.00%", "7", ""}, Red},
    };
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.DspExt = ExtensionMode;
    ScanDriveCapacity = 27200;
    SetCurrentLevel(2);            // the level view plays no part
    level.dotIndex = 1;
    for (const Case& c : cases) {
        Settings.DspByte = c.unit;
        Settings.DRVFlag = c.drvFlag;
        EXPECT_EQ(Build(c.row, true), c.expected) << c.unit << " " << c.row;
        EXPECT_EQ(colour, c.colour);
    }
}

TEST_F(RowTextTest, RowLineIsTheFixedWidthNumberColumns) {
    // One file of 1536 bytes with a 2560-byte gap, against a base of 12,288 bytes.
    struct Case {
        // The line is 13 characters for the size, 12 for the gap, 8 for the ratio and 5 for the
        // files; directory mode adds a slash and 4 more. 1,536 bytes are 1.5K and 2,560 are 2.5K,
        // so both halves round up, to 2K and 3K.
        int mode;
        int unit;
        const char* line;
    } cases[] = {
        {DirectoryMode, UnitKiloByte, "           2K          3K  12.50%    1/   0"},
        {DirectoryMode, UnitByte, "        1,536       2,560  12.50%    1/   0"},
        {ExtensionMode, UnitByte, "        1,536       2,560  12.50%    1"},
    };
    SetDirs({
        {"C:\\D\\X", 2, 0, 0, 1, 1, 1536, 1536, 2560, 2560},
        {"\\.", 1, 1, 1, 0, 0, 10752, 10752, 0, 0},
        {"\\TOTAL", 1, 1, 1, 1, 1, 12288, 12288, 2560, 2560},
    });
    SetExts({{"TXT", 1, 1536, 2560}, {"***", 1, 12288, 2560}});
    for (const Case& c : cases) {
        Settings.DspExt = c.mode;
        Settings.DspByte = c.unit;
        char line[RowLineSize];
        EXPECT_EQ(BuildRowLine(line, level, 0, false), 12);
        EXPECT_STREQ(line, c.line);
    }
}

// Column widths are minimums: a longer number pushes the rest to the right and is not cut. The
// counts lie above the signed 32-bit range, so they must be printed as unsigned. RowLineSize has
// to hold this line of 83 characters and its terminator.
TEST_F(RowTextTest, RowLineWidensForLongCells) {
    SetDirs({
        {"C:\\MAX", 1, 0, 4000000000u, 0, 4000000000u, 0, UINT64_MAX, 0, UINT64_MAX},
        {"\\TOTAL", 1, 1, 1, 1, 1, UINT64_MAX, UINT64_MAX, 0, 0},
    });
    char line[RowLineSize];
    BuildRowLine(line, level, 0, false);
    EXPECT_STREQ(line, "18,446,744,073,709,551,615 18,446,744,073,709,551,615 100.00% 4000000000/4000000000");
}

}  // namespace

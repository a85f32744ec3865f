/*
 * Checks how the list's columns are measured, fitted to the window and captioned, with a ruler of
 * 7 pixels a byte so that the widths can be worked out by hand. Measuring goes through the tables
 * and stores its result in both MeasuredWidths and ColumnWidths; fitting starts again from
 * MeasuredWidths and rewrites ColumnWidths, whose sum is the list's extent. These arrays, the
 * tables and Settings are global, so a case sets what it depends on before it calls.
 */
#include "view/columns.h"
#include "engine/sort.h"
#include <initializer_list>
#include "view/tests/view_fixture.h"

namespace {

// A stand-in font: every byte 7 pixels wide, and the texts it was asked about.
struct Ruler {
    // Copies, so they stay valid after the caller reuses its text buffer.
    std::vector<std::string> measured;
};
// Counts bytes and not characters, so a double-byte character is 14 pixels wide. context is the
// Ruler handed to the measuring call.
int32_t MeasureSevenPerByte(void* context, const char* text) {
    static_cast<Ruler*>(context)->measured.push_back(text);
    return 7 * static_cast<int32_t>(std::strlen(text));
}

class ColumnsTest : public ViewTest {};

TEST_F(ColumnsTest, WidthsAreTheWidestPaddedCellOfEachColumn) {
    // Widths run name, bar, size, gap, ratio, files, directories. In kilobytes 15,072 becomes 15K,
    // and " 15K " is five bytes or 35 pixels; the bar has no text and stays at 100.
    struct Case {
        int mode;
        int unit;
        int32_t widths[HeaderItemCount];
        int32_t extent;
    } cases[] = {
        // "  TOTAL " (the name cell has its own leading space) / " 15,072 " / " 100.00% " / " 7 " / " 3 "
        // The extent is the right edge of the last column.
        {DirectoryMode, UnitByte, {56, 100, 56, 56, 63, 21, 21}, 56 + 100 + 56 + 56 + 63 + 21 + 21},
        {DirectoryMode, UnitKiloByte, {56, 100, 35, 35, 63, 21, 21}, 56 + 100 + 35 + 35 + 63 + 21 + 21},
        // Extension mode: no Dirs column.
        {ExtensionMode, UnitByte, {56, 100, 56, 56, 63, 21, 0}, 56 + 100 + 56 + 56 + 63 + 21},
    };
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    for (const Case& c : cases) {
        Settings.DspExt = c.mode;
        Settings.DspByte = c.unit;
        // Leftovers that must all be overwritten, also the directory column that Extension mode
        // sets to 0.
        for (int32_t& w : ColumnWidths) w = 999;
        Ruler ruler;
        EXPECT_EQ(MeasureColumnWidths(MeasureSevenPerByte, &ruler), c.extent) << c.mode << " " << c.unit;
        for (int item = 0; item < HeaderItemCount; ++item) {
            EXPECT_EQ(ColumnWidths[item], c.widths[item]) << "mode " << c.mode << " item " << item;
            EXPECT_EQ(MeasuredWidths[item], c.widths[item]) << "mode " << c.mode << " item " << item;
        }
        EXPECT_EQ(ListExtent(c.mode), c.extent);
    }
}

TEST_F(ColumnsTest, EveryTableRowIsMeasuredNotOnlyTheListed) {
    SetDirs(WorkTree());
    SetCurrentLevel(2);            // OLD is not on the top level, yet its cells count
    Ruler ruler;
    MeasureColumnWidths(MeasureSevenPerByte, &ruler);
    // Two leading spaces: one belongs to the name cell, the other to the padding added for
    // measuring.
    EXPECT_NE(std::find(ruler.measured.begin(), ruler.measured.end(), "  OLD "), ruler.measured.end());
    EXPECT_NE(std::find(ruler.measured.begin(), ruler.measured.end(), " 3,596 "), ruler.measured.end());
}

TEST_F(ColumnsTest, EmptyTableKeepsOnlyTheBarColumn) {
    for (int mode : {DirectoryMode, ExtensionMode}) {
        Settings.DspExt = mode;
        // Stale widths again: with no rows they must fall to 0 and not survive from the table
        // before.
        for (int32_t& w : ColumnWidths) w = 55;
        Ruler ruler;
        EXPECT_EQ(MeasureColumnWidths(MeasureSevenPerByte, &ruler), 100) << "mode " << mode;
        EXPECT_TRUE(ruler.measured.empty());
        for (int item = 0; item < HeaderItemCount; ++item)
            EXPECT_EQ(ColumnWidths[item], item == BarColumn ? 100 : 0) << "item " << item;
    }
}

// Measured widths as a scan of long names would leave them: the bar and the numeric
// columns take 317 pixels.
void SetMeasured(std::initializer_list<int32_t> widths) {
    // Fills from the name column on; a list longer than HeaderItemCount would write past the
    // array.
    int item = 0;
    for (int32_t w : widths) MeasuredWidths[item++] = w;
}

TEST_F(ColumnsTest, TheNameColumnTakesWhatTheFiguresLeave) {
    // The name gets the client width less the figures: 400 - 317 = 83. At 350 only 33 would be
    // left, so the least of 70 holds and the extent becomes 387, wider than the window. Extension
    // mode has 296 for the figures, which leaves 104.
    struct Case {
        int mode;
        int32_t measuredName, client, name, extent;
    } cases[] = {
        {DirectoryMode, 200, 600, 200, 517},   // everything fits: as measured
        {DirectoryMode, 200, 517, 200, 517},   // just fits
        {DirectoryMode, 200, 400, 83, 400},    // the rest of the list
        {DirectoryMode, 200, 350, 70, 387},    // never below the least, the figures then scrolled to
        {DirectoryMode, 50, 300, 50, 367},     // nor wider than it measured
        {ExtensionMode, 200, 400, 104, 400},   // no Dir column to leave room for
    };
    for (const Case& c : cases) {
        Settings.DspExt = c.mode;
        SetMeasured({c.measuredName, 100, 56, 56, 63, 21, 21});
        EXPECT_EQ(FitColumns(c.client, 70), c.extent) << c.client;
        EXPECT_EQ(ColumnWidths[NameColumn], c.name) << c.client;
        // Set to 0 in Extension mode even though 21 was measured for it.
        EXPECT_EQ(ColumnWidths[HeaderItemCount - 1], c.mode == ExtensionMode ? 0 : 21);
        for (int item = 1; item < HeaderItemCount - 1; ++item) EXPECT_EQ(ColumnWidths[item], MeasuredWidths[item]);
    }
}

TEST_F(ColumnsTest, AFitReplacesADraggedWidth) {
    SetMeasured({200, 100, 56, 56, 63, 21, 21});
    FitColumns(600, 70);
    // 344 more than the measured 56, which lifts the extent from 517 to 861. The drag changes
    // ColumnWidths alone, so the next fit finds 56 again in MeasuredWidths.
    ColumnWidths[3] = 400;
    EXPECT_EQ(ListExtent(DirectoryMode), 861);
    EXPECT_EQ(FitColumns(600, 70), 517);
    EXPECT_EQ(ColumnWidths[3], 56);
}

TEST_F(ColumnsTest, TheSortKeysItemCarriesTheDirection) {
    // Ascending keys carry ▲ and descending ones ▼. PathOrder and the unknown code 77 belong to no
    // column, so no caption is marked.
    struct Case {
        int mode;
        int32_t sort;
        const char* captions[HeaderItemCount];
    } cases[] = {
        {DirectoryMode, SortNameAscending, {"DirName ▲", "", "Size", "Gap", "Ratio", "File", "Dir"}},
        {DirectoryMode, SortNameDescending, {"DirName ▼", "", "Size", "Gap", "Ratio", "File", "Dir"}},
        {DirectoryMode, SortSizeAscending, {"DirName", "", "Size ▲", "Gap", "Ratio", "File", "Dir"}},
        {DirectoryMode, SortSizeDescending, {"DirName", "", "Size ▼", "Gap", "Ratio", "File", "Dir"}},
        {DirectoryMode, SortGapAscending, {"DirName", "", "Size", "Gap ▲", "Ratio", "File", "Dir"}},
        {ExtensionMode, SortGapDescending, {"ExtName", "", "Size", "Gap ▼", "Ratio", "File", ""}},
        {DirectoryMode, PathOrder, {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir"}},
        {DirectoryMode, 77, {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir"}},
    };
    for (const Case& c : cases) {
        for (int item = 0; item < HeaderItemCount; ++item) {
            char caption[64];
            HeaderCaption(item, c.mode, c.sort, caption, sizeof caption);
            EXPECT_STREQ(caption, c.captions[item]) << "sort " << c.sort << " item " << item;
        }
    }
}

// Room for the mark is kept in the name, size and gap columns at once, whichever of them is sorted
// by, so a new sort key needs no new widths. With the 12 pixels of margin, "DirName ▼" takes 10 *
// 7 + 12 = 82, while "Gap ▼" needs 54 and leaves the cells' 56 in force.
TEST_F(ColumnsTest, EveryCaptionAndItsMarkFitTheirColumn) {
    struct Case {
        int mode;
        int32_t widths[HeaderItemCount];
    } cases[] = {
        // "DirName ▼" 10 bytes, "Size ▼" 7, "Gap ▼" 6, "File" 4, "Dir" 3; Ratio's cells are wider than it.
        {DirectoryMode, {82, 100, 61, 56, 63, 40, 33}},
        {ExtensionMode, {82, 100, 61, 56, 63, 40, 0}},
    };
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    for (const Case& c : cases) {
        Settings.DspExt = c.mode;
        Ruler cells, captions;
        MeasureColumnWidths(MeasureSevenPerByte, &cells);
        // Has to follow the measuring, whose widths it raises where a caption needs more. A column
        // of width 0 stays hidden.
        WidenForCaptions(MeasureSevenPerByte, &captions, 12);
        for (int item = 0; item < HeaderItemCount; ++item)
            EXPECT_EQ(MeasuredWidths[item], c.widths[item]) << "mode " << c.mode << " item " << item;
    }
}

TEST_F(ColumnsTest, CaptionsOfBothModes) {
    const char* directory[] = {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir", "増減"};
    const char* extension[] = {"ExtName", "", "Size", "Gap", "Ratio", "File", "", ""};
    // Runs to ColumnCount, not HeaderItemCount, to take in the 増減 column, which has a caption in
    // Directory mode alone.
    for (int item = 0; item < ColumnCount; ++item) {
        EXPECT_STREQ(ColumnCaption(item, DirectoryMode), directory[item]);
        EXPECT_STREQ(ColumnCaption(item, ExtensionMode), extension[item]);
    }
    // An item outside the columns gives an empty text and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(ColumnCaption(ColumnCount, DirectoryMode), "");
    EXPECT_STREQ(ColumnCaption(-1, DirectoryMode), "");
}

}  // namespace

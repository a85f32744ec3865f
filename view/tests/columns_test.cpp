/*
 * Checks the measured column widths, the total list width and the header captions. A made-up font
 * of fixed width makes each expected width a simple multiple of the text length. The tests fill
 * the tables, let MeasureColumnWidths store its result in the shared ColumnWidths, and then
 * compare that array and the returned extent.
 */
#include "view/columns.h"
#include "view/tests/view_fixture.h"

namespace {

// A stand-in font: every byte 7 pixels wide, and the texts it was asked about.
struct Ruler {
    std::vector<std::string> measured;
};
// context is the Ruler handed to MeasureColumnWidths. Eight bytes such as " 15,072 " give 56
// pixels, and five such as " 15K " give 35.
int32_t MeasureSevenPerByte(void* context, const char* text) {
    static_cast<Ruler*>(context)->measured.push_back(text);
    return 7 * static_cast<int32_t>(std::strlen(text));
}

class ColumnsTest : public ViewTest {};

TEST_F(ColumnsTest, WidthsAreTheWidestPaddedCellOfEachColumn) {
    struct Case {
        int mode;
        int unit;
        int32_t widths[HeaderItemCount];
        int32_t extent;
    } cases[] = {
        // "  TOTAL " (the name cell has its own leading space) / " 15,072 " / " 100.00% " / " 7 " / " 3 "
        {DirectoryMode, UnitByte, {56, 100, 56, 56, 63, 21, 21}, 56 + 8 + 100 + 56 + 56 + 63 + 21},
        {DirectoryMode, UnitKiloByte, {56, 100, 35, 35, 63, 21, 21}, 56 + 8 + 100 + 35 + 35 + 63 + 21},
        // Extension mode: no Dirs column, and the Files column is left out of the extent.
        {ExtensionMode, UnitByte, {56, 100, 56, 56, 63, 21, 0}, 56 + 8 + 100 + 56 + 56 + 63},
    };
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    for (const Case& c : cases) {
        Settings.DspExt = c.mode;
        Settings.DspByte = c.unit;
        // A wrong start value shows up any column that is not set again, such as Dirs, which has
        // to become 0 in Extension mode.
        for (int32_t& w : ColumnWidths) w = 999;
        Ruler ruler;
        EXPECT_EQ(MeasureColumnWidths(MeasureSevenPerByte, &ruler), c.extent) << c.mode << " " << c.unit;
        for (int item = 0; item < HeaderItemCount; ++item)
            EXPECT_EQ(ColumnWidths[item], c.widths[item]) << "mode " << c.mode << " item " << item;
        // ListExtent is asked after the measuring, as it has to agree with the widths just stored.
        EXPECT_EQ(ListExtent(c.mode), c.extent);
    }
}

TEST_F(ColumnsTest, EveryTableRowIsMeasuredNotOnlyTheListed) {
    SetDirs(WorkTree());
    CurrentLevel = 2;            // OLD is not on the top level, yet its cells count
    Ruler ruler;
    MeasureColumnWidths(MeasureSevenPerByte, &ruler);
    // Two spaces in front: one belongs to the name cell, the other is the padding put around each
    // measured text.
    EXPECT_NE(std::find(ruler.measured.begin(), ruler.measured.end(), "  OLD "), ruler.measured.end());
    EXPECT_NE(std::find(ruler.measured.begin(), ruler.measured.end(), " 3,596 "), ruler.measured.end());
}

TEST_F(ColumnsTest, EmptyTableKeepsOnlyTheBarColumn) {
    for (int mode : {DirectoryMode, ExtensionMode}) {
        Settings.DspExt = mode;
        for (int32_t& w : ColumnWidths) w = 55;
        Ruler ruler;
        // With the other widths at 0, only the bar's 100 and the fixed 8 remain.
        EXPECT_EQ(MeasureColumnWidths(MeasureSevenPerByte, &ruler), 108) << "mode " << mode;
        EXPECT_TRUE(ruler.measured.empty());
        for (int item = 0; item < HeaderItemCount; ++item)
            EXPECT_EQ(ColumnWidths[item], item == BarColumn ? 100 : 0) << "item " << item;
    }
}

TEST_F(ColumnsTest, CaptionsOfBothModes) {
    const char* directory[] = {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir"};
    const char* extension[] = {"ExtName", "", "Size", "Gap", "Ratio", "File", ""};
    for (int item = 0; item < HeaderItemCount; ++item) {
        EXPECT_STREQ(ColumnCaption(item, DirectoryMode), directory[item]);
        EXPECT_STREQ(ColumnCaption(item, ExtensionMode), extension[item]);
    }
    // Item 7 is one past the last column and -1 lies before the first; both must give an empty
    // text.
    EXPECT_STREQ(ColumnCaption(7, DirectoryMode), "");
    EXPECT_STREQ(ColumnCaption(-1, DirectoryMode), "");
}

}  // namespace

/*
 * Draws rows of a small directory table onto canvases with DrawListRow and judges the result pixel
 * by pixel. The drawing takes its input from globals: the tables, ColumnWidths, MeasuredWidths,
 * Settings, ListedLevel and DrawCellsBuffer. The fixture therefore sets up the tables, widths and
 * cell buffer before a test runs, and a test that needs another state changes the global before it
 * calls Draw. Draw turns a slot and a row number into the DRAWITEMSTRUCT a list box would send,
 * and the pixel helpers then count or locate colours on the canvas.
 */
#include "view/win32/draw_row.h"
#include "view/columns.h"
#include "view/text_fit.h"
#include "view/win32/text_meter.h"
#include "testing/win32/pictures.h"
#include "view/tests/win32/view_windows.h"
#include <memory>

namespace {

// Red sits in the high byte, as in the values read with At; a COLORREF has it in the low byte.
const uint32_t White = 0xFFFFFF, Black = 0x000000, Blue = 0x0000FF, Red = 0xFF0000;
// They add up to 540, so a row of 580 pixels keeps 40 to the right of the last column.
const int32_t Widths[HeaderItemCount] = {120, 100, 80, 70, 90, 40, 40};
const int RowWidth = 580;   // a little more than the columns

// Sums the widths before the item: item 2 starts at 120 + 100 = 220. This holds while the items
// stand in index order with no other column shown between them.
int ColumnLeft(int item) {
    int x = 0;
    for (int i = 0; i < item; ++i) x += Widths[i];
    return x;
}

class DrawRowTest : public ViewTest {
protected:
    HFONT ListFont = nullptr;
    TEXTMETRICA ListFontMetrics = {};
    int RowHeight = 0;

    void SetUp() override {
        ViewTest::SetUp();
        SetDirs(WorkTree());
        SetExts(WorkExtensions());
        for (int i = 0; i < HeaderItemCount; ++i) ColumnWidths[i] = Widths[i];
        ListFont = CreateDefaultListFont();
        ASSERT_NE(ListFont, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        // Text metrics describe the font selected into a context, so a throwaway memory context is
        // enough to read them.
        HGDIOBJ old = SelectObject(dc, ListFont);
        GetTextMetricsA(dc, &ListFontMetrics);
        SelectObject(dc, old);
        DeleteDC(dc);
        RowHeight = ListFontMetrics.tmHeight;
        ASSERT_GT(RowHeight, 10);
        cells.reset(new RowCells());
        DrawCellsBuffer = cells.get();
    }
    void TearDown() override {
        // The buffer itself is freed with the fixture, after TearDown, so the global must let go
        // of it first or a later draw would write into freed memory.
        DrawCellsBuffer = nullptr;
        DeleteObject(ListFont);
        ViewTest::TearDown();
    }

    BOOL Draw(Canvas& canvas, int slot, int32_t row, UINT action = ODA_DRAWENTIRE, UINT state = 0) {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = 1;
        // The slot only places the row on the canvas; itemData picks the table row. A slot of -1
        // becomes the itemID that DrawListRow refuses.
        item.itemID = static_cast<UINT>(slot);
        item.itemAction = action;
        item.itemState = state;
        item.hDC = canvas.dc;
        item.rcItem = RECT{0, slot * RowHeight, canvas.width, (slot + 1) * RowHeight};
        item.itemData = static_cast<ULONG_PTR>(row);
        return DrawListRow(&item, RowLook{ListFont, RowHeight, ListFontMetrics.tmAveCharWidth});
    }

    // Pixels of a rectangle that are neither white nor a grey level between black and white.
    static int Coloured(const Canvas& c, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint32_t p = c.At(x, y);
                if (((p >> 16) & 255) != (p & 255) || ((p >> 8) & 255) != (p & 255)) ++n;
            }
        return n;
    }
    static int Count(const Canvas& c, int left, int top, int right, int bottom, uint32_t rgb) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += c.At(x, y) == rgb;
        return n;
    }
    // The rightmost column in [left, right) holding a dark pixel, or -1.
    static int RightmostInk(const Canvas& c, int left, int top, int right, int bottom) {
        // Scans from the right, so the first dark pixel is the answer. Only the low byte is
        // tested, which is enough for grey text; a pure blue pixel would pass as light and a pure
        // red one as dark.
        for (int x = right - 1; x >= left; --x)
            for (int y = top; y < bottom; ++y)
                if ((c.At(x, y) & 0xFF) < 0x80) return x;
        return -1;
    }

    std::unique_ptr<RowCells> cells;
};

TEST_F(DrawRowTest, BarsHaveTheRatiosLengthAndTheRowsColour) {
    // Walk order: OLD 3.68%, DOCS 25.74%, SRC 73.53%, \. 0.74%, TOTAL 100.00%.
    struct Case {
        // DrawBar truncates column * percent * 0.01f, and that constant lies just below 0.01: 100
        // * 25 gives 24.99..., hence 24 pixels. The percentage is whole by then, so 0.74% counts
        // as 0 and has no bar.
        int32_t row;
        int length;
        uint32_t colour;
    } cases[] = {{0, 2, Blue}, {1, 24, Blue}, {2, 72, Blue}, {3, 0, Blue}, {4, 99, Red}};
    Canvas canvas(RowWidth, 5 * RowHeight);
    for (const Case& c : cases) ASSERT_TRUE(Draw(canvas, c.row, c.row));
    // Saved before the pixel checks, so the picture exists even when one of them ends the test.
    ASSERT_TRUE(canvas.SaveBmp(ArtifactPath("view_rows.bmp")));

    const int barLeft = Widths[0];
    for (const Case& c : cases) {
        const int top = c.row * RowHeight;
        for (int y = top; y < top + RowHeight; ++y)
            for (int x = barLeft; x < barLeft + Widths[1]; ++x) {
                // The bar leaves two pixels free at the row's top and reaches its bottom. The
                // whole column is compared, so text running over from the name would fail as well.
                bool inBar = x < barLeft + c.length && y >= top + 2;
                ASSERT_EQ(canvas.At(x, y), inBar ? c.colour : White)
                    << "row " << c.row << " at " << x << "," << y;
            }
    }
}

TEST_F(DrawRowTest, TextsAreBlackOnWhiteUnderTheirColumns) {
    Canvas canvas(RowWidth, RowHeight);
    ASSERT_TRUE(Draw(canvas, 0, 1));   // DOCS
    EXPECT_EQ(Count(canvas, 0, 0, canvas.width, RowHeight, 0x808080), 0) << "row not painted whole";
    // Item 1 is left out: it is the bar and holds no text.
    const int numericItems[] = {2, 3, 4, 5, 6};
    EXPECT_GT(Count(canvas, 0, 0, Widths[0], RowHeight, Black), 0) << "name";
    EXPECT_EQ(Coloured(canvas, 0, 0, Widths[0], RowHeight), 0);
    for (int item : numericItems) {
        const int left = ColumnLeft(item), right = left + Widths[item];
        EXPECT_GT(Count(canvas, left, 0, right, RowHeight, Black), 0) << "item " << item;
        EXPECT_EQ(Coloured(canvas, left, 0, right, RowHeight), 0) << "item " << item;
        // Right-aligned, one average character width short of the column's end.
        const int edge = right - ListFontMetrics.tmAveCharWidth;
        // The last ink must fall within one average width before the edge. With an average width
        // of 6, item 2 ends at 300, its edge is 294 and the ink must end between 288 and 293.
        const int ink = RightmostInk(canvas, left, 0, right, RowHeight);
        EXPECT_LT(ink, edge) << "item " << item;
        EXPECT_GE(ink, edge - ListFontMetrics.tmAveCharWidth) << "item " << item;
    }
    // The name starts at the left edge, after the cell's leading space.
    int firstInk = -1;
    // The break leaves only the inner loop; the firstInk < 0 condition then stops the outer one at
    // the leftmost column with ink.
    for (int x = 0; x < Widths[0] && firstInk < 0; ++x)
        for (int y = 0; y < RowHeight; ++y)
            if ((canvas.At(x, y) & 0xFF) < 0x80) { firstInk = x; break; }
    EXPECT_GT(firstInk, 0);
    EXPECT_LT(firstInk, 2 * ListFontMetrics.tmAveCharWidth);
}

TEST_F(DrawRowTest, BoldDrawsEachTextTwiceOnePixelApart) {
    Canvas once(RowWidth, RowHeight), twice(RowWidth, RowHeight);
    Settings.Bold = 1;
    ASSERT_TRUE(Draw(once, 0, 1));
    // Here 0 is the setting that gives the second pass and 1 the one that gives a single pass.
    Settings.Bold = 0;
    ASSERT_TRUE(Draw(twice, 0, 1));
    // Text is blended onto the row, so the second pass can only darken, and only
    // where the first pass left ink one pixel to the left.
    int extra = 0;
    // Columns start at 1 because the check reads the pixel to the left.
    for (int y = 0; y < RowHeight; ++y)
        for (int x = 1; x < once.width; ++x) {
            if (x >= Widths[0] && x < Widths[0] + Widths[1]) continue;   // the bar
            const uint32_t a = once.At(x, y) & 0xFF, b = twice.At(x, y) & 0xFF;
            ASSERT_LE(b, a) << "lighter at " << x << "," << y;
            if (b < a) {
                ASSERT_NE(once.At(x - 1, y), White) << "ink with no ink to its left at " << x << "," << y;
                ++extra;
            }
        }
    EXPECT_GT(extra, 0);
}

TEST_F(DrawRowTest, SelectionAndFocusMarkOnlyTheNameColumnAndUndoThemselves) {
    Canvas plain(RowWidth, RowHeight), marked(RowWidth, RowHeight);
    ASSERT_TRUE(Draw(plain, 0, 2));
    const std::vector<uint32_t> before = plain.Snapshot();

    ASSERT_TRUE(Draw(marked, 0, 2, ODA_DRAWENTIRE, ODS_SELECTED));
    for (int y = 0; y < RowHeight; ++y)
        for (int x = 0; x < marked.width; ++x) {
            // The complement also sets the bits above the 24 colour bits, so they are masked off:
            // white 0xFFFFFF is expected as 0.
            uint32_t expected = x < Widths[0] ? (~plain.At(x, y) & 0xFFFFFF) : plain.At(x, y);
            ASSERT_EQ(marked.At(x, y), expected) << x << "," << y;
        }
    // ODA_SELECT repaints nothing and doesn't look at the state; it inverts the name column once
    // more, which brings back the original pixels.
    ASSERT_TRUE(Draw(marked, 0, 2, ODA_SELECT, 0));
    EXPECT_EQ(marked.Snapshot(), before);

    // A full draw starts by filling the row white, so nothing of the earlier steps remains under
    // the focus frame.
    ASSERT_TRUE(Draw(marked, 0, 2, ODA_DRAWENTIRE, ODS_FOCUS));
    int changed = 0;
    for (int y = 0; y < RowHeight; ++y)
        for (int x = 0; x < marked.width; ++x)
            if (marked.At(x, y) != plain.At(x, y)) {
                ++changed;
                EXPECT_LT(x, Widths[0]) << "focus frame outside the name column";
            }
    EXPECT_GT(changed, 0);
    // DrawFocusRect works by XOR, so a second call on the same rectangle removes the frame.
    ASSERT_TRUE(Draw(marked, 0, 2, ODA_FOCUS, 0));
    EXPECT_EQ(marked.Snapshot(), before);
}

TEST_F(DrawRowTest, ExtensionModeLeavesTheDirsColumnUndrawn) {
    const int left = ColumnLeft(6), right = left + Widths[6];
    Canvas canvas(RowWidth, 2 * RowHeight);
    ASSERT_TRUE(Draw(canvas, 0, 1));           // Directory mode: Dirs shows "1"
    EXPECT_GT(Count(canvas, left, 0, right, RowHeight, Black), 0);
    Settings.DspExt = ExtensionMode;
    ASSERT_TRUE(Draw(canvas, 1, 1));           // EXE, with the Dirs cell still holding "1"
    // The white count must equal the cell's whole area, 40 * RowHeight, so a single pixel of
    // leftover text fails.
    EXPECT_EQ(Count(canvas, left, RowHeight, right, 2 * RowHeight, White), Widths[6] * RowHeight);
    EXPECT_GT(Count(canvas, 0, RowHeight, Widths[0], 2 * RowHeight, Black), 0);
    // The extension total has the red bar.
    Canvas total(RowWidth, RowHeight);
    ASSERT_TRUE(Draw(total, 0, 2));
    EXPECT_EQ(total.At(Widths[0] + 50, RowHeight / 2), Red);
}

TEST_F(DrawRowTest, LevelTotalRowIsRed) {
    SetCurrentLevel(2);
    ListedLevel.dotIndex = 2;
    ListedLevel.dot = DirTab.rows[2];
    // The "." row stands for the directory's own files, so its tree size is cut down to them; the
    // total row keeps the whole subtree.
    ListedLevel.dot.sizeTree = ListedLevel.dot.sizeOwn;
    ListedLevel.total = DirTab.rows[2];
    Canvas canvas(RowWidth, 2 * RowHeight);
    ASSERT_TRUE(Draw(canvas, 0, 1));   // the "." row: 3,000 bytes, 22.06%
    ASSERT_TRUE(Draw(canvas, 1, 4));   // " TOTAL" of DOCS: 25.74%
    // 22.06% counts as 22 and gives 21 pixels, offsets 0 to 20; 25.74% counts as 25 and gives 24,
    // offsets 0 to 23. Each pair of checks straddles the bar's end.
    EXPECT_EQ(canvas.At(Widths[0] + 20, RowHeight / 2), Blue);
    EXPECT_EQ(canvas.At(Widths[0] + 21, RowHeight / 2), White);
    EXPECT_EQ(canvas.At(Widths[0] + 23, RowHeight + RowHeight / 2), Red);
    EXPECT_EQ(canvas.At(Widths[0] + 24, RowHeight + RowHeight / 2), White);
}

// A column fitted narrower than the widest name: a longer name is drawn cut, with "…".
TEST_F(DrawRowTest, ANameWiderThanItsColumnIsDrawnCut) {
    std::vector<FixtureDir> tree = WorkTree();
    tree[0].name = "C:\\WORK\\DOCS\\" + std::string(40, 'W') + "長い名前";
    SetDirs(tree);
    // FittedName measures only when the column is narrower than the measured width. 900 against
    // 120 forces that path; otherwise the name would be drawn whole.
    MeasuredWidths[NameColumn] = 900;
    Canvas drawn(RowWidth, RowHeight), expected(RowWidth, RowHeight);
    ASSERT_TRUE(Draw(drawn, 0, 0));
    MeasuredWidths[NameColumn] = 0;

    // What the column holds: the name's start and "…", in a gap before the bar.
    const int32_t room = Widths[0] - ListFontMetrics.tmAveCharWidth;
    const std::string name = " " + std::string(40, 'W') + "長い名前";
    char cut[256];
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ListFont);
    // Same text, font and width as the row drawing uses, so cut holds what the name column should
    // show.
    ASSERT_TRUE(FitText932(name.c_str(), room, MeasureInDc, dc, cut, sizeof cut));
    EXPECT_LE(MeasureInDc(dc, cut), room);
    SelectObject(dc, old);
    DeleteDC(dc);
    const std::string shown = cut;
    ASSERT_GT(shown.size(), 4u);
    // The ellipsis takes two bytes in code page 932, so the last two bytes are compared and the
    // rest must be an unchanged start of the name.
    EXPECT_EQ(shown.substr(shown.size() - 2), "…");
    EXPECT_EQ(shown.substr(0, shown.size() - 2), name.substr(0, shown.size() - 2));

    expected.Fill(White);
    old = SelectObject(expected.dc, ListFont);
    SetBkMode(expected.dc, TRANSPARENT);
    RECT column = {0, 0, Widths[0], RowHeight};
    // The format flags must match those DrawTexts uses for the name, since the two canvases are
    // compared pixel for pixel.
    DrawTextA(expected.dc, cut, -1, &column, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(expected.dc, old);
    for (int y = 0; y < RowHeight; ++y)
        for (int x = 0; x < Widths[0]; ++x) ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
}

TEST_F(DrawRowTest, NothingIsDrawnForAnEmptyListOrAnUnknownAction) {
    Canvas canvas(RowWidth, RowHeight);
    const std::vector<uint32_t> before = canvas.Snapshot();
    // Neither call may touch the canvas: the first has the itemID of an empty list, the second an
    // action that is none of the three handled.
    EXPECT_FALSE(Draw(canvas, -1, 0));
    EXPECT_FALSE(Draw(canvas, 0, 0, 0x10));
    EXPECT_EQ(canvas.Snapshot(), before);
}

TEST_F(DrawRowTest, ShareAboveTheWholeStaysInsideTheBarColumn) {
    Settings.DRVFlag = 0;
    ScanDriveCapacity = 1000;          // the TOTAL row is 1360%
    Canvas canvas(RowWidth, RowHeight);
    ASSERT_TRUE(Draw(canvas, 0, 4));
    const int afterBar = Widths[0] + Widths[1];
    // 1360% would give a bar of 1359 pixels; it is clipped to the column's 100, so even the last
    // pixel is red, unlike at exactly 100%, which gives 99.
    EXPECT_EQ(canvas.At(afterBar - 1, RowHeight / 2), Red);
    EXPECT_EQ(Count(canvas, afterBar, 0, canvas.width, RowHeight, Red), 0);
}

}  // namespace

/*
 * Measures the list's columns in a real window with a header and an owner-drawn list, and compares
 * the results with widths taken directly from Windows. SetUp creates the windows and the list
 * font, and At passes their handles to the column functions. These write the shared widths, the
 * header items and the list's horizontal extent, which the tests then read back. The tests also
 * follow a long name through narrow and wide lists, and check the character-based meter against
 * whole texts.
 */
#include "view/win32/columns.h"
#include "res/resource.h"
#include "view/columns.h"
#include "engine/sort.h"
#include "view/win32/text_meter.h"
#include "view/tests/win32/view_windows.h"
#include <algorithm>

namespace {

// An owner-drawn list with fixed row height asks its parent for that height while it is being
// created, so the parent's procedure must already answer then.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A main window with a header of seven items and an owner-drawn list, as the program has them.
class ColumnsWindowTest : public ViewTest {
protected:
    HWND MainWindow = nullptr, HeaderBar = nullptr, MainList = nullptr;
    HFONT ListFont = nullptr;

    // The order matters: the class comes before the main window, and the main window before its
    // two children. The font is made last and belongs to the fixture, which deletes it in
    // TearDown.
    void SetUp() override {
        ViewTest::SetUp();
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSA type = {};
        type.lpfnWndProc = OwnerProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "ViewColumnsTestMain";
        // The class stays registered for the life of the process. When a later test registers it
        // again the call fails, and CreateWindowA uses the class that is already there.
        RegisterClassA(&type);
        MainWindow = CreateWindowA("ViewColumnsTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400,
                                   nullptr, nullptr, type.hInstance, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        HeaderBar = CreateWindowA(WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 30, 640, 20,
                                  MainWindow, reinterpret_cast<HMENU>(IDC_HEADER), type.hInstance, nullptr);
        ASSERT_NE(HeaderBar, nullptr);
        // Items start with empty captions and zero width, so whatever the tests read back was
        // written by the column functions.
        for (int i = 0; i < HeaderItemCount; ++i) {
            HDITEMA item = {};
            item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
            item.pszText = const_cast<char*>("");
            item.fmt = i == 1 ? HDF_RIGHT : (HDF_CENTER | HDF_STRING);
            SendMessageA(HeaderBar, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        // WS_HSCROLL is needed for the list to take a horizontal extent, which several tests read
        // back.
        MainList = CreateWindowA("LISTBOX", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                     LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                                 0, 50, 640, 300, MainWindow, reinterpret_cast<HMENU>(IDC_MAINLIST),
                                 type.hInstance, nullptr);
        ASSERT_NE(MainList, nullptr);
        ListFont = CreateDefaultListFont();
        ASSERT_NE(ListFont, nullptr);
    }
    void TearDown() override {
        // Destroying the main window also destroys the header and the list, so the font is no
        // longer in use when it is deleted.
        DestroyWindow(MainWindow);
        DeleteObject(ListFont);
        ViewTest::TearDown();
    }

    ColumnWindows At() const { return ColumnWindows{MainWindow, HeaderBar, MainList, ListFont}; }

    // An independent measure, taken from Windows on whole texts. It returns 0 for an empty set,
    // and puts the old font back before the device context is released.
    int32_t Widest(HFONT font, const std::vector<std::string>& texts) {
        HDC dc = GetDC(MainWindow);
        HGDIOBJ old = SelectObject(dc, font);
        int32_t widest = 0;
        for (const std::string& t : texts) {
            SIZE size;
            GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &size);
            widest = std::max<int32_t>(widest, size.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(MainWindow, dc);
        return widest;
    }

    std::string HeaderText(int item, int* width) {
        char text[64] = {};
        HDITEMA header = {};
        header.mask = HDI_TEXT | HDI_WIDTH;
        header.pszText = text;
        header.cchTextMax = sizeof text;
        SendMessageA(HeaderBar, HDM_GETITEMA, item, reinterpret_cast<LPARAM>(&header));
        *width = header.cxy;
        return text;
    }
};

TEST_F(ColumnsWindowTest, WidthsAreMeasuredWithTheListFontAndHoldTheirCaptions) {
    SetDirs(WorkTree());
    Settings.Sort = SortSizeDescending;
    // The texts carry the padding that the width must include: one space on either side, and a
    // second one before names. Item 1 holds the bar and has no texts. Repeated counts are listed
    // once, as they cannot change the maximum.
    const std::vector<std::vector<std::string>> columns = {
        {"  OLD ", "  DOCS ", "  SRC ", "  . ", "  TOTAL "},
        {},
        {" 500 ", " 3,500 ", " 10,000 ", " 100 ", " 13,600 "},
        {" 3,596 ", " 8,788 ", " 2,288 ", " 3,996 ", " 15,072 "},
        {" 3.68% ", " 25.74% ", " 73.53% ", " 0.74% ", " 100.00% "},
        {" 1 ", " 3 ", " 7 "},
        {" 0 ", " 1 ", " 2 ", " 3 "},
    };
    // The list font must measure differently from the window's own font, or the check proves nothing.
    ASSERT_NE(Widest(ListFont, columns[0]), Widest(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), columns[0]));

    RecalcColumns(MainList, At());

    // The header draws its captions in its own font, three edges in from either side; a
    // caption that can carry the sort mark keeps room for either mark.
    const HFONT headerFont = reinterpret_cast<HFONT>(SendMessageA(HeaderBar, WM_GETFONT, 0, 0));
    // Three edges on two sides make six: with an edge of 2 pixels, a caption gets 12 pixels on top
    // of its text.
    const int32_t margins = 6 * GetSystemMetrics(SM_CXEDGE);
    const std::vector<std::vector<std::string>> captions = {
        {"DirName", "DirName ▲", "DirName ▼"}, {}, {"Size", "Size ▲", "Size ▼"}, {"Gap", "Gap ▲", "Gap ▼"},
        {"Ratio"}, {"File"}, {"Dir"},
    };
    // The mark appears just on the sorted column, although the widths of Name, Size and Gap make
    // room for both marks. Changing the sort order therefore need not change those widths.
    const char* shown[] = {"DirName", "", "Size ▼", "Gap", "Ratio", "File", "Dir"};
    int32_t extent = 0;
    for (int item = 0; item < HeaderItemCount; ++item) {
        // The bar column is fixed at 100 pixels; the others take the wider of their widest cell
        // and their widest caption with margins.
        int32_t expected = item == 1 ? 100 : std::max(Widest(ListFont, columns[item]), Widest(headerFont, captions[item]) + margins);
        EXPECT_EQ(ColumnWidths[item], expected) << "item " << item;
        int width = -1;
        EXPECT_EQ(HeaderText(item, &width), shown[item]) << "item " << item;
        EXPECT_EQ(width, expected) << "header item " << item;
        extent += expected;
    }
    EXPECT_EQ(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), extent);
}

TEST_F(ColumnsWindowTest, ExtensionModeHidesTheDirsColumn) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.DspExt = ExtensionMode;
    Settings.Sort = SortNameAscending;
    // A stale width, so that the zero read from the header below has to come from the call and not
    // from the starting state.
    ColumnWidths[6] = 77;
    const int extent = MeasureColumns(At());
    int width = -1;
    EXPECT_EQ(HeaderText(0, &width), "ExtName ▲");
    EXPECT_EQ(width, ColumnWidths[0]);
    // At least, not exactly: the caption with its sort mark may be wider than the longest
    // extension.
    EXPECT_GE(width, Widest(ListFont, {"  TXT ", "  EXE ", "  TOTAL "}));
    EXPECT_EQ(HeaderText(6, &width), "");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(extent, ColumnWidths[0] + 100 + ColumnWidths[2] + ColumnWidths[3] + ColumnWidths[4] + ColumnWidths[5]);
}

// A name as long as Windows allows, in a list of the program's default width.
TEST_F(ColumnsWindowTest, ALongNameLeavesTheFiguresInTheList) {
    std::vector<FixtureDir> tree = WorkTree();
    std::string longName = "C:\\WORK\\DOCS\\" + std::string(200, 'W');
    // All the figures of this row are zero, so it widens the name column and leaves the totals of
    // the tree as they were.
    tree.insert(tree.begin(), FixtureDir{longName, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    SetDirs(tree);
    RECT client;
    GetClientRect(MainList, &client);
    const int32_t listWidth = client.right;
    // The least name width is MinimumNameChars average characters of the list font. The lambda is
    // called at once and keeps the device context out of the rest of the test.
    const int32_t least = MinimumNameChars * [&] {
        HDC dc = GetDC(MainWindow);
        HGDIOBJ old = SelectObject(dc, ListFont);
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(MainWindow, dc);
        return metrics.tmAveCharWidth;
    }();

    RecalcColumns(MainList, At());
    // Makes sure that the name really is too wide for the list; otherwise the checks on the
    // shortened column would prove nothing.
    EXPECT_GT(MeasuredWidths[0], listWidth);
    EXPECT_EQ(ListExtent(DirectoryMode), listWidth);   // the last figure's right edge at the list's
    EXPECT_LT(ColumnWidths[0], MeasuredWidths[0]);
    EXPECT_GE(ColumnWidths[0], least);
    EXPECT_EQ(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), listWidth);

    // Narrower than the figures and the least name: the figures can be scrolled to.
    MoveWindow(MainList, 0, 50, 300, 300, TRUE);
    // Fits the columns to the new list width. In a list this narrow the name stops at its least
    // width, so the columns reach past 300 pixels and the extent must cover them all.
    RefitColumns(At());
    EXPECT_EQ(ColumnWidths[0], least);
    EXPECT_EQ(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), ListExtent(DirectoryMode));
    EXPECT_GT(ListExtent(DirectoryMode), 300);

    // Wide enough again: the name as measured, every width as before.
    MoveWindow(MainList, 0, 50, MeasuredWidths[0] + 800, 300, TRUE);
    ColumnWidths[3] = 5;   // a dragged divider goes with the next fit
    RefitColumns(At());
    // The measured widths survive the narrow fits, so the full name width comes back without
    // another measurement.
    for (int item = 0; item < HeaderItemCount; ++item) EXPECT_EQ(ColumnWidths[item], MeasuredWidths[item]) << item;
}

// With no rows to measure, the captions alone must keep the columns usable.
TEST_F(ColumnsWindowTest, EmptyTableGivesTheBarColumnAndTheCaptions) {
    Settings.Sort = SortSizeAscending;
    RecalcColumns(MainList, At());
    EXPECT_EQ(ColumnWidths[1], 100);
    int width = -1;
    EXPECT_EQ(HeaderText(2, &width), "Size ▲");
    EXPECT_GT(width, 0);
    EXPECT_EQ(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), ListExtent(DirectoryMode));
}

// The column widths add up the widths of single characters: they must come out as the
// platform measures whole texts, in every font a user may choose.
TEST_F(ColumnsWindowTest, TheMeterGivesTheWidthsOfWholeTexts) {
    // Mixes what could break a sum of single widths: empty text, repeated spaces, half-width and
    // double-byte characters, trail bytes of 0x5C and a lead byte at the very end.
    const char* texts[] = {
        "", " ", "  TOTAL ", " 1,234,567 ", " 100.00% ", " 12K ", "W000123", "Program Files",
        "写真", " 旅行の写真 2024 ", "ｶﾀｶﾅ半角", "表示", "ソ", "A表B", "ＭＳ Ｐゴシック", "~!@#$%^&()_+",
        "ab\x95",   // a lead byte without its trail byte
    };
    struct Face { int height, weight; BYTE italic; const char* name; };
    const Face faces[] = {{-19, 400, 0, "ＭＳ Ｐゴシック"}, {-13, 700, 0, "ＭＳ Ｐゴシック"},
                          {-40, 400, 1, "ＭＳ Ｐゴシック"}, {-16, 400, 0, "Tahoma"}};
    HDC dc = GetDC(MainWindow);
    for (const Face& face : faces) {
        LOGFONTA font = {};
        font.lfHeight = face.height;
        font.lfWeight = face.weight;
        font.lfItalic = face.italic;
        // This character set makes the A functions read a lead byte and its trail byte as one
        // character, as the meter has to do.
        font.lfCharSet = SHIFTJIS_CHARSET;
        lstrcpyA(font.lfFaceName, face.name);
        HFONT made = CreateFontIndirectA(&font);
        HGDIOBJ old = SelectObject(dc, made);
        TextMeter meter;
        // Comes after the font is selected, and with a new meter for each font, since widths taken
        // from one font do not hold for another.
        StartMeter(&meter, dc);
        for (const char* text : texts) {
            SIZE whole = {0, 0};
            GetTextExtentPoint32A(dc, text, lstrlenA(text), &whole);
            EXPECT_EQ(MeasureWithMeter(&meter, text), whole.cx) << face.name << " " << face.height << ": " << text;
        }
        // The font must be out of the device context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(made);
    }
    ReleaseDC(MainWindow, dc);
}

}  // namespace

// The figures stay in view: the name column of the real window gives way to them.
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/pictures.h"
#include "view/columns.h"
#include <gtest/gtest.h>

namespace {

class ColumnsFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short, so that a 200-character name deep down stays a path the A calls make.
        base = FixtureRoot(std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()).c_str());
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override { CloseMainWindow(); }
    std::string base;
};

int ListClientWidth() {
    RECT client;
    GetClientRect(MainList, &client);
    return client.right;
}

// The right edge of the header's last item, as the header itself places it.
int HeaderRightEdge(int lastItem) {
    RECT item = {0, 0, 0, 0};
    SendMessageA(HeaderBar, HDM_GETITEMRECT, lastItem, reinterpret_cast<LPARAM>(&item));
    return item.right;
}

TEST_F(ColumnsFitTest, ALongNameDeepDownLeavesEveryFigureInTheDefaultWindow) {
    // 200 characters, the last four of them double-byte, four levels down.
    const std::string longName = std::string(196, 'N') + "長い名前";
    MakeTree(base, {"T\\Docs\\a.txt 1234", "T\\Work\\Old\\D\\" + longName + "\\b.dat 567890",
                    "T\\Work\\c.bin 42", "T\\root.txt 10"});
    RECT window;
    GetWindowRect(MainWindow, &window);
    ASSERT_EQ(window.right - window.left, 630);   // the default size
    ASSERT_EQ(window.bottom - window.top, 374);
    ASSERT_EQ(ScanPath(base + "T\\"), 0);

    const int client = ListClientWidth();
    EXPECT_GT(MeasuredWidths[NameColumn], client) << "the long name was measured";
    EXPECT_LE(HeaderRightEdge(6), client);
    EXPECT_EQ(ListExtent(DirectoryMode), HeaderRightEdge(6));
    for (int item = 2; item < HeaderItemCount; ++item) EXPECT_EQ(ColumnWidths[item], MeasuredWidths[item]) << item;
    EXPECT_LE(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), client);
    EXPECT_TRUE(SaveWindowPicture(MainWindow, "columns_long_name.bmp"));

    // Opened down to the long name's level, the columns stay as they are.
    for (const char* name : {"Work", "Old", "D"}) ASSERT_TRUE(OpenListedRow(name)) << name;
    ASSERT_EQ(ListedNames().size(), 3u);   // ".", the long name and the total
    EXPECT_LE(HeaderRightEdge(6), client);
    EXPECT_TRUE(SaveWindowPicture(MainWindow, "columns_long_name_level.bmp"));

    // A wider window gives the name the room it leaves; a narrower one takes it back.
    const int32_t name = ColumnWidths[NameColumn];
    SetWindowPos(MainWindow, nullptr, 0, 0, 1200, 374, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(HeaderRightEdge(6), ListClientWidth());
    EXPECT_EQ(ColumnWidths[NameColumn], name + ListClientWidth() - client);
    SetWindowPos(MainWindow, nullptr, 0, 0, 630, 374, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ColumnWidths[NameColumn], name);
}

TEST_F(ColumnsFitTest, ADraggedDividerHoldsUntilTheWindowIsSized) {
    MakeTree(base, {"TREE\\Docs\\a.txt 1234", "TREE\\Work\\c.bin 42"});
    ASSERT_EQ(ScanPath(base + "TREE\\"), 0);
    const int32_t measured = ColumnWidths[3];

    // What the header tells its owner when the user lets go of a divider.
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = measured + 150;
    NMHEADERA drag = {};
    drag.hdr.hwndFrom = HeaderBar;
    drag.hdr.idFrom = IDC_HEADER;
    drag.hdr.code = HDN_ENDTRACKA;
    drag.iItem = 3;
    drag.pitem = &item;
    SendMessageA(MainWindow, WM_NOTIFY, IDC_HEADER, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(ColumnWidths[3], measured + 150);
    EXPECT_EQ(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), ListExtent(DirectoryMode));

    SetWindowPos(MainWindow, nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ColumnWidths[3], measured);
}

}  // namespace

// The keyboard path through the list after a scan, a deep tree, and a mode switch at depth.
#include "shell/tests/win32/shell_fixture.h"
#include "shell/listing.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ListKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string chain;
        for (int i = 1; i <= 40; ++i) chain += "D" + std::to_string(i) + "\\";
        MakeTree(base, {"DEEP\\" + chain + "leaf.txt 10", "DEEP\\side.doc 300"});
        deep = base + "DEEP\\";
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override { CloseMainWindow(); }
    void Key(HWND target, WPARAM key) { SendMessageA(target, WM_KEYDOWN, key, 0); }
    std::string base, deep;
};

// Forty levels keep the deepest path under 260 characters, which the walk cannot pass.
// Down and Enter must act on the list straight after a scan, without a click first.
TEST_F(ListKeyboardTest, EnterOpensRowsAndBackspaceClimbsFortyLevels) {
    ASSERT_EQ(ScanPath(deep), 0);
    EXPECT_EQ(GetFocus(), MainList);
    EXPECT_EQ(DirTab.count, 42u) << deep.size();   // D1 to D40, "\\." and the total
    for (int level = 1; level <= 39; ++level) {
        ASSERT_TRUE(SelectListedRow("D" + std::to_string(level))) << level;
        Key(MainList, VK_RETURN);
        ASSERT_EQ(CurrentLevel, static_cast<uint32_t>(level + 1));
    }
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"D39", "D40", "TOTAL"}));  // D39 stands for the "." row
    // D40 holds no directory: Enter leaves the level as it is.
    ASSERT_TRUE(SelectListedRow("D40"));
    Key(MainList, VK_RETURN);
    EXPECT_EQ(CurrentLevel, 40u);
    for (int i = 0; i < 39; ++i) Key(MainList, VK_BACK);
    EXPECT_EQ(CurrentLevel, 1u);
    EXPECT_EQ(std::string(CurrentPath), deep);
    // Backspace selects the first row of the level it lands on.
    EXPECT_EQ(SendMessageA(MainList, LB_GETCURSEL, 0, 0), 0);
}

TEST_F(ListKeyboardTest, TabOnTheMainWindowGivesTheListTheFocus) {
    ASSERT_EQ(ScanPath(deep), 0);
    SetFocus(MainWindow);
    ASSERT_EQ(GetFocus(), MainWindow);
    Key(MainWindow, VK_TAB);
    EXPECT_EQ(GetFocus(), MainList);
}

// A mode switch three levels down returns to the top of the scan in both directions.
TEST_F(ListKeyboardTest, ModeSwitchesAtADeeperLevelListTheTopOfTheScan) {
    ASSERT_EQ(ScanPath(deep), 0);
    std::vector<std::string> top = ListedNames();
    ASSERT_TRUE(OpenListedRow("D1"));
    ASSERT_TRUE(OpenListedRow("D2"));
    ASSERT_EQ(CurrentLevel, 3u);
    Command(CMD_EXTMODE);
    EXPECT_EQ(CurrentLevel, 1u);
    EXPECT_EQ(std::string(CurrentPath), deep);
    EXPECT_EQ(WindowTitle(), deep);
    EXPECT_EQ(ListedNames().size(), ExtTab.count);
    EXPECT_TRUE(ButtonEnabled(CMD_DIRUP));
    Command(CMD_DIRMODE);
    EXPECT_EQ(CurrentLevel, 1u);
    EXPECT_EQ(ListedNames(), top);
    EXPECT_EQ(GetFocus(), MainList);
}

// The main window's commands, recorded and not carried out, while it lives.
struct RecordedCommands {
    static RecordedCommands*& Current() {
        static RecordedCommands* current = nullptr;
        return current;
    }
    std::vector<UINT> words;
    std::vector<LPARAM> controls;
    WNDPROC real;
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_COMMAND) return CallWindowProcA(Current()->real, window, message, wParam, lParam);
        Current()->words.push_back(static_cast<UINT>(wParam));
        Current()->controls.push_back(lParam);
        return 0;
    }
    RecordedCommands() {
        Current() = this;
        real = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Record)));
    }
    ~RecordedCommands() {
        SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(real));
        Current() = nullptr;
    }
};

TEST_F(ListKeyboardTest, EnterOnTheListDoubleClicksItsRowForTheMainWindow) {
    RecordedCommands recorded;
    Key(MainList, VK_RETURN);
    ASSERT_EQ(recorded.words.size(), 1u);
    EXPECT_EQ(recorded.words[0], MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK));
    EXPECT_EQ(recorded.controls[0], reinterpret_cast<LPARAM>(MainList));
}

TEST_F(ListKeyboardTest, BackspaceOnTheListGoesUpOnlyWhileUpIsOffered) {
    struct Case {
        bool offered;
        long commands;
        int selection;
    } cases[] = {{true, 1, 0}, {false, 0, 3}};
    for (const Case& c : cases) {
        RecordedCommands recorded;
        SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < 5; ++i) SendMessageA(MainList, LB_ADDSTRING, 0, i);
        SendMessageA(MainList, LB_SETCURSEL, 3, 0);
        AllowUp(c.offered);
        EXPECT_EQ(ButtonEnabled(CMD_DIRUP), c.offered);
        Key(MainList, VK_BACK);
        EXPECT_EQ(std::count(recorded.words.begin(), recorded.words.end(), static_cast<UINT>(CMD_DIRUP)), c.commands)
            << "offered " << c.offered;
        EXPECT_EQ(SendMessageA(MainList, LB_GETCURSEL, 0, 0), c.selection) << "offered " << c.offered;
    }
}

}  // namespace

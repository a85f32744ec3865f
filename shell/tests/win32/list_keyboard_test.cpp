// The keyboard path through the list after a scan, a deep tree, and a mode switch at depth.
#include "shell/tests/win32/shell_fixture.h"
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

}  // namespace

// A row's own menu in the real window: how it opens, what it offers, what it does.
#include "shell/tests/win32/shell_fixture.h"
#include "shell/win32/commands.h"
#include "shell/win32/row_menu.h"
#include "shell/listing.h"
#include "view/list_contents.h"
#include "engine/true_paths.h"
#include "testing/win32/clipboard_text.h"
#include "testing/win32/pictures.h"
#include "testing/win32/true_tree.h"
#include <gtest/gtest.h>

namespace {

const int RowMenuCommands[] = {CMD_OPENROW, CMD_DIRUP, CMD_ROWFILER, CMD_COMPRESSDIR, CMD_DELETEDIR, CMD_COPYROWPATH};

// What a popup menu held when it was open, and the key then typed into it (0: Esc).
struct OpenMenu {
    static OpenMenu*& Current() {
        static OpenMenu* current = nullptr;
        return current;
    }
    char key = 0;
    const char* picture = nullptr;
    bool opened = false;
    std::vector<bool> grayed;      // in the order of RowMenuCommands
    std::vector<std::string> texts;
    UINT_PTR timer;

    // The popup menu window shown now: earlier menus may have left hidden ones of the class.
    static HWND ShownMenu() {
        for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu;
             menu = FindWindowExA(nullptr, menu, "#32768", nullptr))
            if (IsWindowVisible(menu)) return menu;
        return nullptr;
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
        OpenMenu* me = Current();
        HWND menu = ShownMenu();
        if (!me || !menu) return;
        KillTimer(nullptr, id);
        me->opened = true;
        HMENU items = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        for (int command : RowMenuCommands) {
            me->grayed.push_back((GetMenuState(items, command, MF_BYCOMMAND) & MF_GRAYED) != 0);
            char text[128] = "";
            GetMenuStringA(items, command, text, sizeof text, MF_BYCOMMAND);
            me->texts.push_back(text);
        }
        if (me->picture) SaveWindowPicture(MainWindow, me->picture);
        if (me->key) PostMessageA(menu, WM_CHAR, static_cast<unsigned char>(me->key), 0);
        else PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    explicit OpenMenu(char key) : key(key) {
        Current() = this;
        timer = SetTimer(nullptr, 0, 30, Look);
    }
    ~OpenMenu() {
        KillTimer(nullptr, timer);
        Current() = nullptr;
    }
};

class RowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeTree(base, {"TOP\\Alpha\\a.txt 5000", "TOP\\Alpha\\Sub\\b.dat 40000", "TOP\\Beta\\d.c 777",
                        "TOP\\root.txt 10"});
        top = base + "TOP\\";
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
        ASSERT_EQ(ScanPath(top), 0);
        AllowUp(true);   // as after the picker: the scanned directory has a parent
    }
    void TearDown() override { CloseMainWindow(); }

    // The listed rows' names, "." for the row of the listed directory's own files at
    // every level.
    static std::vector<std::string> Names() {
        std::vector<std::string> names = ListedNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (CurrentLevel >= 2 && SendMessageA(MainList, LB_GETITEMDATA, i, 0) + 1 == ListedLevel.dotIndex) names[i] = ".";
        return names;
    }
    // A right click on the listed row of that name, as the mouse gives it.
    void RightClick(const std::string& name) {
        std::vector<std::string> names = Names();
        int at = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        ASSERT_LT(at, static_cast<int>(names.size())) << name;
        RECT row;
        SendMessageA(MainList, LB_GETITEMRECT, at, reinterpret_cast<LPARAM>(&row));
        LPARAM point = MAKELPARAM(row.left + 20, (row.top + row.bottom) / 2);
        SendMessageA(MainList, WM_RBUTTONDOWN, MK_RBUTTON, point);
        SendMessageA(MainList, WM_RBUTTONUP, 0, point);
        HandPostedMessages();
    }
    // The command chosen in a popup menu is posted to its owner.
    static void HandPostedMessages() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    std::string Selected() {
        LRESULT item = SendMessageA(MainList, LB_GETCURSEL, 0, 0);
        return item == LB_ERR ? "" : Names()[static_cast<size_t>(item)];
    }

    std::string base, top;
};

TEST_F(RowMenuTest, ARightClickSelectsTheRowAndItsMenuCopiesItsPath) {
    ASSERT_TRUE(SelectListedRow("Beta"));
    OpenMenu menu('c');
    menu.picture = "row_menu.bmp";
    RightClick("Alpha");
    ASSERT_TRUE(menu.opened);
    EXPECT_EQ(Selected(), "Alpha");
    EXPECT_EQ(menu.grayed, std::vector<bool>(6, false));
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, top + "Alpha" + std::string(1, '\0'));
    EXPECT_TRUE(ReadClipboardUnicode(MainWindow) == CurrentTruePath + u"Alpha");
}

TEST_F(RowMenuTest, TheMenuKeyAndShiftF10OpenItOnTheFocusedRow) {
    ASSERT_TRUE(SelectListedRow("Alpha"));
    {
        OpenMenu menu('o');
        SendMessageA(MainList, WM_KEYDOWN, VK_APPS, 0);
        SendMessageA(MainList, WM_KEYUP, VK_APPS, 0);
        HandPostedMessages();
        ASSERT_TRUE(menu.opened);
        EXPECT_EQ(CurrentLevel, 2) << "Alpha opened";
        EXPECT_EQ(Names(), std::vector<std::string>({".", "Sub", "TOTAL"}));
    }
    ASSERT_TRUE(SelectListedRow("Sub"));
    BYTE keys[256];
    GetKeyboardState(keys);
    for (bool shift : {false, true}) {
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        OpenMenu menu(0);
        SendMessageA(MainList, WM_SYSKEYDOWN, VK_F10, 0);
        EXPECT_EQ(menu.opened, shift) << shift;
        // Let go of the keys where the platform sees it, so that F10 alone opens no menu bar later.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        SendMessageA(MainList, WM_KEYUP, VK_SHIFT, 0);
    }
    EXPECT_EQ(Selected(), "Sub");
}

TEST_F(RowMenuTest, TheDotAndTotalRowsStandForTheListedDirectory) {
    struct Case {
        bool opened;
        const char* row;
        std::string path;
    } cases[] = {
        {false, ".", top.substr(0, top.size() - 1)}, {false, "TOTAL", top.substr(0, top.size() - 1)},
        {true, ".", top + "Alpha"}, {true, "TOTAL", top + "Alpha"}, {true, "Sub", top + "Alpha\\Sub"},
    };
    for (const Case& c : cases) {
        if (c.opened && CurrentLevel == 1) {
            ASSERT_TRUE(OpenListedRow("Alpha"));
        }
        OpenMenu menu('c');
        RightClick(c.row);
        ASSERT_TRUE(menu.opened) << c.row;
        EXPECT_EQ(ReadClipboard(MainWindow).bytes, c.path + std::string(1, '\0')) << c.row;
    }
}

TEST_F(RowMenuTest, ExtensionModeListsNoDirectoriesAndOpensNoMenu) {
    Command(CMD_EXTMODE);
    OpenMenu menu(0);
    RightClick(ListedNames().front());
    EXPECT_FALSE(menu.opened);
}

TEST_F(RowMenuTest, ItemsAreGrayedAndHeldOffAsTheCommandTableSaysIdleAndBusy) {
    const std::vector<bool> idle(6, false);
    // Busy: up, compress and delete grayed; open, the file manager and the copy offered,
    // the open and the copy then held off.
    const std::vector<bool> busy = {false, true, false, true, true, false};
    {
        OpenMenu before(0);
        RightClick("Beta");
        EXPECT_EQ(before.grayed, idle);
        EXPECT_EQ(before.texts[0], "開く(&O)\tEnter");
    }

    // The busy state a scan, a sort or a deletion puts the commands in; the rows stay
    // listed, as they do while a deletion runs.
    ASSERT_TRUE(PutClipboardText(MainWindow, "kept"));
    SetCommandState(true);
    OpenMenu during('c');
    RightClick("Alpha");
    const int level = CurrentLevel;
    {
        OpenMenu open('o');
        RightClick("Alpha");
        EXPECT_TRUE(open.opened);
    }
    SetCommandState(false);
    ASSERT_TRUE(during.opened);
    EXPECT_EQ(during.grayed, busy);
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, std::string("kept") + '\0') << "the copy held off";
    EXPECT_EQ(CurrentLevel, level) << "the open held off";
}

}  // namespace

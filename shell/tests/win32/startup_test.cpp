/*
 * Checks the parts of start-up that work without an open window: the help and guide paths derived
 * from the program's path, the repair of loaded settings, and the texts and keys in the resources.
 * The functions under test leave their results in globals, HelpPath, GuidePath and Settings, which
 * the tests read back. RepairLoadedSettings changes Settings in place, so each case first applies
 * the defaults and then overwrites the fields it is about. The resources are read from the test
 * program's own module.
 */
#include "shell/tests/win32/shell_fixture.h"
#include <gtest/gtest.h>

namespace {

TEST(Startup, HelpPathReplacesTheProgramsExtensionAndTheGuideLiesBesideIt) {
    const struct {
        const char* program;
        const char* help;
        const char* guide;
    } cases[] = {
        {"D:\\TOOLS\\PROG.EXE", "D:\\TOOLS\\PROG.hlp", "D:\\TOOLS\\kestrel.html"},
        {"D:\\TOOLS\\PROG", "D:\\TOOLS\\PROG.hlp", "D:\\TOOLS\\kestrel.html"},
        {"D:\\MY.DIR\\PROG", "D:\\MY.DIR\\PROG.hlp", "D:\\MY.DIR\\kestrel.html"},   // a dot of a directory is no extension
        {"C:\\表\\K.EXE", "C:\\表\\K.hlp", "C:\\表\\kestrel.html"},   // 表 ends in the byte of a backslash
        {"C:\\TOOLS\\表", "C:\\TOOLS\\表.hlp", "C:\\TOOLS\\kestrel.html"},
    };
    for (const auto& c : cases) {
        DeriveHelpPath(c.program);
        EXPECT_STREQ(HelpPath, c.help) << c.program;
        EXPECT_STREQ(GuidePath, c.guide) << c.program;
    }
    // The directory part has 3 + 1010 + 1 = 1014 characters and kestrel.html adds 12, 1026 in all.
    // The guide's path is then left empty, not cut short.
    std::string deep = "C:\\" + std::string(1010, 'd') + "\\K.EXE";   // no room for the guide's name
    DeriveHelpPath(deep.c_str());
    EXPECT_STREQ(GuidePath, "");
}

// The loaded values come first, then what must stand in Settings after the repair, in the same
// order.
struct RepairCase {
    int32_t sort, mode, unit, x, y, width, height;
    int32_t sortOut, modeOut, unitOut, xOut, yOut, widthOut, heightOut;
};

TEST(Startup, SettingsTheProgramCannotUseAreReplacedByDefaults) {
    // Read at run time, so that the cases at the right and bottom edges hold for any screen size.
    const int right = GetSystemMetrics(SM_CXSCREEN), bottom = GetSystemMetrics(SM_CYSCREEN);
    // Position and size are each repaired as a pair: x = 50000 with a usable y = 10 gives 0, 0,
    // and width 0 with height -5 gives 630 x 374 while the position 10, 10 stays. What counts is
    // how much of the title bar can be reached: at x = -620 a window 630 wide shows 10 pixels and
    // is moved, at x = -500 it shows 130 and stays. A top edge at -5 is kept, one at -30 is not.
    const RepairCase cases[] = {
        {3, 0, 104, 20, 30, 700, 500, 3, 0, 104, 20, 30, 700, 500},       // all usable
        {6, 1, 102, 0, 0, 630, 374, 2, 1, 102, 0, 0, 630, 374},           // Sort 6 is no user key
        {-1, 7, 99, 0, 0, 630, 374, 2, 1, 99, 0, 0, 630, 374},            // a unit of its own is kept
        {0, 1, 105, 0, 0, 630, 374, 0, 1, 105, 0, 0, 630, 374},
        {0, 1, 0, 0, 0, 630, 374, 0, 1, 0, 0, 0, 630, 374},
        {0, 1, 103, -9000, -9000, 630, 374, 0, 1, 103, 0, 0, 630, 374},   // off every screen
        {0, 1, 103, 50000, 10, 630, 374, 0, 1, 103, 0, 0, 630, 374},
        {0, 1, 103, 10, 10, 0, -5, 0, 1, 103, 10, 10, 630, 374},          // no size
        // A corner of 10 x 10 pixels on the screen leaves the title bar out of reach.
        {0, 1, 103, right - 10, bottom - 10, 630, 374, 0, 1, 103, 0, 0, 630, 374},
        {0, 1, 103, -620, -364, 630, 374, 0, 1, 103, 0, 0, 630, 374},
        {0, 1, 103, 40, -30, 630, 374, 0, 1, 103, 0, 0, 630, 374},        // title bar above the top
        // Enough of the title bar to drag it back: kept.
        {0, 1, 103, -500, 100, 630, 374, 0, 1, 103, -500, 100, 630, 374},
        {0, 1, 103, right - 150, 100, 630, 374, 0, 1, 103, right - 150, 100, 630, 374},
        {0, 1, 103, 100, bottom - 40, 630, 374, 0, 1, 103, 100, bottom - 40, 630, 374},
        {0, 1, 103, 100, -5, 630, 374, 0, 1, 103, 100, -5, 630, 374},
    };
    for (const RepairCase& c : cases) {
        ApplyDefaults(&Settings);
        Settings.Sort = c.sort;
        Settings.DspExt = c.mode;
        Settings.DspByte = c.unit;
        Settings.Xpos = c.x;
        Settings.Ypos = c.y;
        Settings.Width = c.width;
        Settings.Height = c.height;
        RepairLoadedSettings();
        std::string label = std::to_string(c.sort) + "," + std::to_string(c.unit) + "," + std::to_string(c.x) +
                            "," + std::to_string(c.y) + "," + std::to_string(c.width);
        EXPECT_EQ(Settings.Sort, c.sortOut) << label;
        EXPECT_EQ(Settings.DspExt, c.modeOut) << label;
        EXPECT_EQ(Settings.DspByte, c.unitOut) << label;
        EXPECT_EQ(Settings.Xpos, c.xOut) << label;
        EXPECT_EQ(Settings.Ypos, c.yOut) << label;
        EXPECT_EQ(Settings.Width, c.widthOut) << label;
        EXPECT_EQ(Settings.Height, c.heightOut) << label;
    }
}

// The texts the user sees come from the resources, converted to code page 932.
TEST(Startup, StringTableTexts) {
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {MSG_DELETEERROR, "ファイル削除エラーです"},
        {MSG_NOMEMORY, "メモリ確保エラーです"},
        {MSG_NOARCHIVER, "ＵＮＬＨＡ３２．ＤＬＬがみつかりません"},
        {MSG_NODRIVEINFO, "ドライブ情報が取得出来ませんでした"},
        {MSG_ARCHIVERERROR, "ＵＮＬＨＡ３２．ＤＬＬ実行エラーです。"},
        {CMD_SPECIFYDIR, "ﾃﾞｨﾚｸﾄﾘ指定"},
        {CMD_KEYGAP, "ｷﾞｬｯﾌﾟｻｲｽﾞｿｰﾄ"},
        {CMD_ABORT, "検索中断"},
    };
    for (const auto& c : cases) {
        // Emptied for each id, so a string absent from the resources compares as empty and not as
        // the previous text.
        char text[256] = "";
        LoadStringA(GetModuleHandleA(nullptr), c.id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

TEST(Startup, MenuTextsAndAccelerators) {
    // Loaded straight from the resources and attached to no window, so the test must destroy it
    // itself.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU));
    ASSERT_NE(menu, nullptr);
    const struct {
        int id;
        const char* text;
    } items[] = {
        {CMD_SPECIFYDIR, "ディレクトリ指定(&D)\tCtrl+D"},
        {CMD_EXIT, "終了(&X)\tEsc"},
        {CMD_COPYTREE, "ツリー形式(&T)\tShift+Ctrl+Ins"},
        {CMD_ERRORDISPLAY, "エラー表示(&E)"},
        {CMD_ABOUT, "バージョン情報(&A)..."},
    };
    for (const auto& item : items) {
        char text[256] = "";
        // The text comes back with its & mnemonic and the tab before the shortcut, so both are
        // part of the comparison.
        GetMenuStringA(menu, item.id, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, item.text) << item.id;
    }
    DestroyMenu(menu);
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    ACCEL keys[32];
    int count = CopyAcceleratorTableA(table, keys, 32);
    // Fewer than the 32 places offered, so the table was copied whole.
    EXPECT_EQ(count, 12);
    // These stay false unless the key is found with Ctrl, so a missing key fails just as a wrong
    // command does.
    bool ctrlX = false, ctrlU = false;
    for (int i = 0; i < count; ++i) {
        if (keys[i].key == 'X' && (keys[i].fVirt & FCONTROL)) ctrlX = keys[i].cmd == CMD_ABORT;
        if (keys[i].key == 'U' && (keys[i].fVirt & FCONTROL)) ctrlU = keys[i].cmd == CMD_DIRUP;
    }
    EXPECT_TRUE(ctrlX);
    EXPECT_TRUE(ctrlU);
}

struct FontCase {
    const char* label;
    int32_t height, width, escapement, orientation, weight;
    bool kept;
};

// A font from the registry that no font dialog would give is replaced by the default list font.
TEST(Startup, UnusableListFontFromTheRegistryGivesWayToTheDefault) {
    // The kept rows mark out values that must pass, such as heights of either sign up to -200;
    // each rejected row spoils one property, except turned text, which sets escapement and
    // orientation together.
    const FontCase cases[] = {
        {"default metrics", -19, 0, 0, 0, 400, true},
        {"bold, positive height", 24, 0, 0, 0, 700, true},
        {"largest height", -200, 0, 0, 0, 400, true},
        {"rows thousands of pixels high", -5000, 0, 0, 0, 400, false},
        {"huge cell height", 5000, 0, 0, 0, 400, false},
        {"huge width", -19, 4000, 0, 0, 400, false},
        {"negative width", -19, -3, 0, 0, 400, false},
        {"turned text", -19, 0, 900, 900, 400, false},
        {"weight beyond the scale", -19, 0, 0, 0, 99999, false},
        {"negative weight", -19, 0, 0, 0, -1, false},
    };
    for (const FontCase& c : cases) {
        ApplyDefaults(&Settings);
        // Starting from the default gives the fields that no case sets usable values, so the
        // numbers of the case decide the outcome.
        LogFont font = DefaultFont;
        lstrcpyA(font.lfFaceName, "IPAPGothic");
        font.lfHeight = c.height;
        font.lfWidth = c.width;
        font.lfEscapement = c.escapement;
        font.lfOrientation = c.orientation;
        font.lfWeight = c.weight;
        Settings.Font = font;
        RepairLoadedSettings();
        // There is no partial result: the font comes back unchanged, face name included, or is the
        // default in every field.
        const LogFont& expected = c.kept ? font : DefaultFont;
        // The comparison includes the bytes behind the face name's end. Those are the same on both
        // sides, because structure assignment carries over the whole array.
        EXPECT_EQ(std::memcmp(&Settings.Font, &expected, sizeof expected), 0) << c.label;
    }
    ApplyDefaults(&Settings);
}

}  // namespace

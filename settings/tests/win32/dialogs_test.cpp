// The settings dialogs, opened for real and answered from a timer.
#include "engine/sort.h"
#include "settings/win32/dialogs.h"
#include "settings/win32/registry.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "settings/tests/win32/dialog_driver.h"
#include "shell/win32/app.h"
#include "shell/win32/picker.h"
#include "res/dialogs/settings_ids.h"
#include "version.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs parallel to OptionNames: the box at index i belongs to the flag named at index i, for
// example IDC_OPT_ALLDEL and AllDelFlag at 5. A new option goes into both arrays at the same
// place.
const int OptionIds[] = {IDC_OPT_ICON,    IDC_OPT_FLASH,   IDC_OPT_DRVFLAG, IDC_OPT_LZHDLT,  IDC_OPT_DRVINF,
                         IDC_OPT_ALLDEL,  IDC_OPT_BOLD,    IDC_OPT_NTFSCMP, IDC_OPT_CURCLIP, IDC_OPT_CUTPATH,
                         IDC_OPT_RECYCLE, IDC_OPT_KEEPSCANS};
// Names instead of member pointers, because they serve twice: FindDwordSetting looks them up, and
// the registry check reads values by them.
const char* const OptionNames[] = {"Icon",        "Flash",       "DRVFlag",    "LzhDlt",    "DRVInf",
                                   "AllDelFlag",  "Bold",        "NTFScmp",    "CurClipCopy", "CutPathCopy",
                                   "RecycleBin",  "KeepScans"};
// Taken from OptionIds alone. The loops use it for OptionNames too, so that array must not be
// shorter.
const int OptionCount = sizeof OptionIds / sizeof OptionIds[0];

// Returns a reference into Settings, so a test can write a flag as well as read it. The name has
// to exist in the settings table, since FindDwordSetting gives null for an unknown one and the
// result is used at once.
int32_t& Flag(int index) { return Settings.*FindDwordSetting(OptionNames[index])->field; }

// Both ends of the range are included. It relies on the ids of a dialog's buttons lying between
// the two given, and an id without a ticked button is simply left out.
std::set<int> CheckedIn(HWND dialog, int first, int last) {
    std::set<int> out;
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) out.insert(id);
    return out;
}

// The buffer is four times the size of a path setting, so text longer than a setting would show up
// here instead of being cut. It starts empty, which is the result if the read fails.
std::string FieldText(HWND dialog) {
    char text[4096] = "";
    GetDlgItemTextA(dialog, IDC_PATH_EDIT, text, sizeof text);
    return text;
}

// CREATE_ALWAYS also accepts a file left by an earlier test and empties it. The function returns
// void because ASSERT_NE needs that; a failure ends this function, not the calling test.
void MakeFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    CloseHandle(h);
}

// The dialogs' owner as the program makes it: the test's main window, the shell's
// centring, messages and picker.
const DialogOwner& Owner() {
    // Static, because callers get a reference that must outlive this call.
    static DialogOwner owner;
    // Filled again at each call: SetUp makes a new main window for each test, and an owner filled
    // once would keep the handle of a destroyed one. The last member is the text source for the
    // kept scans line, a fixed text that the options test looks for.
    owner = DialogOwner{MainWindow, AppInstance, CenterDialog, ShowStringMessage, PickDirectory,
                        [](char* text, size_t size) { lstrcpynA(text, "保存中のスキャン: 2 件 (3KB)", static_cast<int>(size)); }};
    return owner;
}

// Gives each test first-run settings, a main window at a known place and the two files that the
// path dialogs are pointed at. The files and the directory stay behind after the test; SetUp copes
// with finding them again.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        AppInstance = GetModuleHandleA(nullptr);
        // Settings is global and the tests change it, so each one starts from the defaults again.
        ApplyDefaults(&Settings);
        // The default position is 0, 0. These four numbers match the window created below, and
        // ExpectCentred computes from them.
        Settings.Xpos = 200;
        Settings.Ypos = 100;
        Settings.Width = 630;
        Settings.Height = 374;
        WNDCLASSA c = {};
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = AppInstance;
        c.lpszClassName = "DialogsTestMain";
        // From the second test on the class is already registered and this call fails; the result
        // is ignored because the first registration still serves.
        RegisterClassA(&c);
        // Left hidden: each window shown under Wine costs a wait for the X server.
        MainWindow = CreateWindowExA(0, "DialogsTestMain", "main", WS_OVERLAPPEDWINDOW, 200, 100,
                                     630, 374, nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(nullptr, MainWindow);
        CreateDirectoryA("C:\\kestrel", nullptr);
        MakeFile("C:\\kestrel\\filer.exe");
        MakeFile("C:\\kestrel\\end.wav");
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        // The handle is global, so it is cleared to keep later code from using a destroyed window.
        MainWindow = nullptr;
    }

    // The dialog centres over the main window's remembered place.
    static void ExpectCentred(HWND dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        // Each half is cut to a whole number separately, and the dialog must round the same way.
        // With the fixture's 200, 100, 630 and 374 the centre is 515, 287, so a dialog of 300 by
        // 200 has to stand at 365, 187.
        EXPECT_EQ(Settings.Xpos + Settings.Width / 2 - w / 2, r.left);
        EXPECT_EQ(Settings.Ypos + Settings.Height / 2 - h / 2, r.top);
    }
};

// Waits for the dialog titled title, then runs body on it once.
DialogStep On(const char* title, HWND* dialog, std::function<void(HWND)> body) {
    // Captures by copy, since the step runs long after On has returned. The window handle goes out
    // through the pointer, which is how the later steps of a script get at the dialog.
    return [=] {
        *dialog = FindDialog(title);
        // False makes the timer try this step again at its next tick; the dialog may not have been
        // created yet.
        if (!*dialog) return false;
        // Returning true afterwards moves the script on, so body is not run a second time.
        body(*dialog);
        return true;
    };
}

// Lets the dialog's loop paint every control before a picture is taken.
DialogStep PaintedAfterATick() {
    // The step is copied into the script as a std::function. A shared counter stays the same one
    // in each copy.
    auto ticks = std::make_shared<int>(0);
    // True at the fourth try, so three ticks go by first while the dialog's loop handles its paint
    // messages.
    return [ticks] { return ++*ticks > 3; };
}

// Waits for a message box over dialog, keeps its text and closes it.
DialogStep AnswerMessageBox(HWND* dialog, std::string* text) {
    // Takes the dialog by pointer because its handle is still null while the script is being
    // built; it is read when the step runs.
    return [=] {
        HWND box = FindDialog(nullptr, *dialog);
        if (!box) return false;
        *text = MessageBoxText(box);
        // Pressed after the text has been read, because closing the box destroys the controls that
        // hold it.
        Press(box, IDOK);
        return true;
    };
}

// On a first run Bold and KeepScans hold 0 and the other ten flags hold 1. As 0 means on, exactly
// those two boxes must be ticked.
TEST_F(Dialogs, OptionsShowTheInvertedFlags) {
    HWND dialog = nullptr;
    std::set<int> ticked;
    std::string keptText;
    DialogRun run = RunDialog([] { return RunOptionsDialog(Owner()); },
                              {On("オプション設定", &dialog, [&](HWND d) {
                                   // What the dialog shows is copied into locals here and compared
                                   // after RunDialog returns, when the window no longer exists.
                                   // The steps may refer to these locals because RunDialog does
                                   // not return before the dialog has ended.
                                   ExpectCentred(d);
                                   ticked = CheckedIn(d, IDC_OPT_ICON, IDC_OPT_KEEPSCANS);
                                   char kept[256] = "";
                                   GetDlgItemTextA(d, IDC_OPT_KEPTSIZE, kept, sizeof kept);
                                   keptText = kept;
                               }),
                               PaintedAfterATick(),
                               [&] { return SaveWindowPicture(dialog, "settings_options.bmp"); },
                               [&] { Press(dialog, IDCANCEL); return true; }});
    EXPECT_TRUE(run.finished);
    // The options dialog answers 0 for Cancel and 1 for OK.
    EXPECT_EQ(0, run.result);
    EXPECT_EQ((std::set<int>{IDC_OPT_BOLD, IDC_OPT_KEEPSCANS}), ticked) << "by default only Bold and the kept scans are on";
    EXPECT_EQ(keptText, "保存中のスキャン: 2 件 (3KB)") << "what the owner says the kept scans take";
}

// Each box alone toggled and confirmed changes its own flag only.
TEST_F(Dialogs, OptionsEachBoxToggledAndConfirmed) {
    for (int i = 0; i < OptionCount; ++i) {
        SCOPED_TRACE(OptionNames[i]);
        // The previous pass confirmed a changed flag, so the defaults are restored before the next
        // box is tried. They put the position back to 0, 0 as well, hence the two lines that
        // follow.
        ApplyDefaults(&Settings);
        Settings.Xpos = 200;
        Settings.Ypos = 100;
        SettingsRecord before = Settings;
        HWND dialog = nullptr;
        DialogRun run = RunDialog([] { return RunOptionsDialog(Owner()); },
                                  {On("オプション設定", &dialog, [&](HWND d) {
                                       // BM_CLICK acts like a mouse click: the box changes its
                                       // state and the dialog is notified, which setting the check
                                       // mark directly would not do.
                                       SendDlgItemMessageA(d, OptionIds[i], BM_CLICK, 0, 0);
                                       Press(d, IDOK);
                                   })});
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(1, run.result);
        for (int j = 0; j < OptionCount; ++j) {
            int32_t was = before.*FindDwordSetting(OptionNames[j])->field;
            // 1 - was swaps 0 and 1, which is enough because the defaults hold no other flag
            // value. For i = 6 Bold goes from 0 to 1 and the other eleven flags must be as before,
            // so a box wired to the wrong flag fails twice.
            EXPECT_EQ(j == i ? 1 - was : was, Flag(j)) << OptionNames[j];
        }
    }
}

TEST_F(Dialogs, OptionsAllTickedAreSavedAsZero) {
    HWND dialog = nullptr;
    DialogRun run = RunDialog([] { return RunOptionsDialog(Owner()); },
                              {On("オプション設定", &dialog, [&](HWND d) {
                                  // Clicks just the boxes that are still off. Bold and KeepScans
                                  // are on by default, and a click would turn them off.
                                  for (int id : OptionIds)
                                      if (IsDlgButtonChecked(d, id) != BST_CHECKED)
                                          SendDlgItemMessageA(d, id, BM_CLICK, 0, 0);
                                  Press(d, IDOK);
                              })});
    // Fatal, so that the result of a broken script is not written to the registry.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1, run.result);
    SaveSettings();
    std::string option = std::string(SettingsKeyPath) + "\\Option";
    // Reads the registry rather than Settings, so the inverted value is checked as it is stored.
    // The fallback of -1 tells a missing value from a stored 0.
    for (const char* name : OptionNames)
        EXPECT_EQ(0, ReadDwordValue(HKEY_CURRENT_USER, option.c_str(), name, -1)) << name;
}

TEST_F(Dialogs, OptionsCancelKeepsEverything) {
    // Index 7 is NTFScmp in OptionNames.
    Flag(7) = 7;   // a flag outside 0 and 1 is left alone by a cancelled dialog
    SettingsRecord before = Settings;
    HWND dialog = nullptr;
    DialogRun run = RunDialog([] { return RunOptionsDialog(Owner()); },
                              {On("オプション設定", &dialog, [&](HWND d) {
                                  // Each box is changed before the Cancel, so a dialog that stored
                                  // a flag at the click instead of at OK would be caught.
                                  for (int id : OptionIds) SendDlgItemMessageA(d, id, BM_CLICK, 0, 0);
                                  Press(d, IDCANCEL);
                              })});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(0, run.result);
    // A byte comparison works here because the record consists of 32-bit numbers and byte arrays
    // whose sizes leave no padding.
    EXPECT_EQ(0, std::memcmp(&before, &Settings, sizeof before));
}

// The display dialog: what it selects for the settings, and what clicks then store.
struct DisplayCase {
    // Names the case in the failure trace.
    const char* what;
    // Put into Settings before the dialog opens. In the sort codes used here name is 0 and 1, size
    // 2 and 3, gap 4 and 5, with the even one ascending.
    int32_t sort, unit, mode;
    // The radio buttons expected to be on when the dialog opens, before the clicks.
    std::set<int> selected;
    // Sent in this order, followed by OK.
    std::vector<int> clicks;
    int32_t wantSort, wantUnit, wantMode;
};

TEST_F(Dialogs, DisplaySelectsAndStores) {
    // The sort code is put together from two radio groups, key and direction, so a click in one
    // keeps the other. Size descending is 3; clicking gap and then ascending gives 4. Starting
    // from -1 neither group has a selection, and choosing gap alone gives 5. With 9 neither is
    // chosen at all and OK stores 0.
    const DisplayCase cases[] = {
        {"defaults", 2, 102, 1, {IDC_DSP_SIZE, IDC_DSP_ASCENDING, IDC_DSP_BYTE, IDC_DSP_DIRECTORY}, {}, 2, 102, 1},
        {"size descending; gap ascending stores 4", 3, 102, 1,
         {IDC_DSP_SIZE, IDC_DSP_DESCENDING, IDC_DSP_BYTE, IDC_DSP_DIRECTORY}, {IDC_DSP_GAP, IDC_DSP_ASCENDING},
         4, 102, 1},
        {"KiloByte stores 103", 0, 102, 1, {IDC_DSP_NAME, IDC_DSP_ASCENDING, IDC_DSP_BYTE, IDC_DSP_DIRECTORY},
         {IDC_DSP_KILOBYTE}, 0, 103, 1},
        {"name descending, megabyte, extension", 1, 104, 0,
         {IDC_DSP_NAME, IDC_DSP_DESCENDING, IDC_DSP_MEGABYTE, IDC_DSP_EXTENSION}, {IDC_DSP_DIRECTORY}, 1, 104, 1},
        {"gap descending to extension mode", 5, 103, 1,
         {IDC_DSP_GAP, IDC_DSP_DESCENDING, IDC_DSP_KILOBYTE, IDC_DSP_DIRECTORY}, {IDC_DSP_EXTENSION}, 5, 103, 0},
        {"unknown sort and unit select nothing and store 0", 9, 7, 1, {IDC_DSP_DIRECTORY}, {}, 0, 0, 1},
        {"a mode other than 1 shows Extension", 0, 102, 5, {IDC_DSP_NAME, IDC_DSP_ASCENDING, IDC_DSP_BYTE,
         IDC_DSP_EXTENSION}, {}, 0, 102, 0},
        {"only a key chosen: descending when no direction is selected", -1, 102, 1, {IDC_DSP_BYTE, IDC_DSP_DIRECTORY},
         {IDC_DSP_GAP}, 5, 102, 1},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The three fields that this dialog edits are set for each case, so nothing that an
        // earlier case stored can carry over.
        Settings.Sort = c.sort;
        Settings.DspByte = c.unit;
        Settings.DspExt = c.mode;
        HWND dialog = nullptr;
        std::set<int> selected;
        DialogRun run = RunDialog([] { return RunDisplayDialog(Owner()); },
                                  {On("表示設定", &dialog, [&](HWND d) {
                                      ExpectCentred(d);
                                      // One range covers the sort key, direction, unit and mode
                                      // groups. An extra button selected in one of them therefore
                                      // fails as surely as a missing one.
                                      selected = CheckedIn(d, IDC_DSP_NAME, IDC_DSP_EXTENSION);
                                      // Done after the selection has been read, since the clicks
                                      // change it. A case without clicks shows what OK alone
                                      // stores.
                                      for (int id : c.clicks) SendDlgItemMessageA(d, id, BM_CLICK, 0, 0);
                                      Press(d, IDOK);
                                  })});
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(1, run.result);
        EXPECT_EQ(c.selected, selected);
        EXPECT_EQ(c.wantSort, Settings.Sort);
        EXPECT_EQ(c.wantUnit, Settings.DspByte);
        EXPECT_EQ(c.wantMode, Settings.DspExt);
    }
}

TEST_F(Dialogs, DisplayCancelKeepsEverything) {
    // Differs from the default order, so falling back to the defaults on Cancel would be noticed.
    Settings.Sort = SortSizeDescending;
    SettingsRecord before = Settings;
    HWND dialog = nullptr;
    DialogRun run = RunDialog([] { return RunDisplayDialog(Owner()); },
                              {On("表示設定", &dialog, [&](HWND d) {
                                   // Picks a button other than the selected one in each of the
                                   // four groups: the dialog opens with size, descending, byte and
                                   // directory.
                                   for (int id : {IDC_DSP_GAP, IDC_DSP_ASCENDING, IDC_DSP_MEGABYTE, IDC_DSP_EXTENSION})
                                       SendDlgItemMessageA(d, id, BM_CLICK, 0, 0);
                               }),
                               PaintedAfterATick(),
                               [&] { return SaveWindowPicture(dialog, "settings_display.bmp"); },
                               [&] { Press(dialog, IDCANCEL); return true; }});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(0, std::memcmp(&before, &Settings, sizeof before));
}

TEST_F(Dialogs, AboutShowsTheVersion) {
    HWND dialog = nullptr;
    std::string name, version;
    DialogRun run = RunDialog([] { return RunAboutDialog(Owner()); },
                              {On("バージョン情報", &dialog, [&](HWND d) {
                                   ExpectCentred(d);
                                   // Reused for both fields, so the name is copied out before the
                                   // version is read.
                                   char text[256];
                                   GetDlgItemTextA(d, IDC_ABOUT_NAME, text, sizeof text);
                                   name = text;
                                   GetDlgItemTextA(d, IDC_ABOUT_VERSION, text, sizeof text);
                                   version = text;
                               }),
                               PaintedAfterATick(),
                               [&] { return SaveWindowPicture(dialog, "settings_about.bmp"); },
                               [&] { Press(dialog, IDOK); return true; }});
    EXPECT_TRUE(run.finished);
    // The about box answers 0 even when OK closes it, unlike the options and display dialogs.
    EXPECT_EQ(0, run.result);
    EXPECT_EQ("Kestrel", name);
    // Adjacent literals are joined by the compiler, so KESTREL_VERSION has to be a quoted string.
    EXPECT_EQ("Version " KESTREL_VERSION, version);   // the version of project()
}

// OK, Esc and the close box each close the about box.
TEST_F(Dialogs, AboutClosesWithOkEscAndTheCloseBox) {
    // Each row is the message that the user's action produces, so the three ways go through the
    // dialog's own handling instead of a direct call to end it.
    const struct {
        const char* how;
        UINT message;
        WPARAM wParam;
        bool toFocus;   // sent to the control with the focus, as a key is
    } ways[] = {
        {"OK", WM_COMMAND, IDOK, false},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, true},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, false},
    };
    for (const auto& way : ways) {
        HWND dialog = nullptr;
        DialogRun run = RunDialog([] { return RunAboutDialog(Owner()); },
                                  {On("バージョン情報", &dialog, [&](HWND d) {
                                      // Windows delivers keys to the focused control, not to the
                                      // dialog. The dialog itself is the fallback when no control
                                      // of this thread has the focus.
                                      HWND to = way.toFocus && GetFocus() ? GetFocus() : d;
                                      // Posted, not sent: a posted key passes through the modal
                                      // message loop, which turns Esc into a Cancel command. A
                                      // sent one would go straight to the window procedure and
                                      // skip that step.
                                      PostMessageA(to, way.message, way.wParam, 0);
                                  })});
        EXPECT_TRUE(run.finished) << way.how;
        EXPECT_EQ(0, run.result) << way.how;
    }
}

// One run of a path dialog: the text typed, then OK; when refused, the message and Cancel.
struct PathCase {
    const char* what;
    // The dialog to open, so one test body serves the filer, work directory and sound dialogs.
    INT_PTR (*run)(const DialogOwner&);
    const char* title;
    // Points at one of the 1024-byte arrays in the global Settings, which the test both fills and
    // inspects.
    char* setting;
    std::string before;     // the setting when the dialog opens
    std::string typed;
    bool refused;           // message 20 with the detail, then Cancel
    std::string detail;
    // 0 when OK was accepted, 1 after Cancel: the reverse of the options and display dialogs.
    INT_PTR result;
    std::string after;      // the setting afterwards
};

TEST_F(Dialogs, PathDialogs) {
    // 161 characters, so the program inside it has a path of 171 and lies beyond the 128 bytes
    // named in its case.
    const std::string longDir = "C:\\kestrel\\" + std::string(150, 'd');
    CreateDirectoryA(longDir.c_str(), nullptr);
    MakeFile(longDir + "\\filer.exe");
    std::string hyo;
    // 表 takes two bytes, so this makes 1200. A setting holds 1023 bytes and a terminator, and
    // cutting at 1023 would split a character; the expected cut is 1022 bytes, which is 511 whole
    // characters.
    for (int i = 0; i < 600; ++i) hyo += "表";
    // Ends in two spaces that the path follows. For an empty field the whole box text is this
    // message with nothing behind it.
    const std::string message = "指定のファイルが存在しません  ";
    // The dialogs differ in when they store. Filer and sound store the text first, so a refused
    // path is still in the setting after Cancel. The work directory is checked first, so a refused
    // one leaves the old value. Over-long text is cut to 1023 bytes, here the 3 of "C:\\" and 1020
    // more.
    const PathCase cases[] = {
        {"filer: an existing program", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl, "",
         "C:\\kestrel\\filer.exe", false, "", 0, "C:\\kestrel\\filer.exe"},
        {"filer: past OpenFile's 128 bytes", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl, "",
         longDir + "\\filer.exe", false, "", 0, longDir + "\\filer.exe"},
        {"filer: a missing name stays after Cancel", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl,
         "C:\\kestrel\\filer.exe", "C:\\nope.exe", true, "C:\\nope.exe", 1, "C:\\nope.exe"},
        {"filer: an empty field is refused", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl,
         "C:\\kestrel\\filer.exe", "", true, "", 1, ""},
        {"filer: a directory is not a program", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl, "",
         "C:\\kestrel", true, "C:\\kestrel", 1, "C:\\kestrel"},
        {"filer: an over-long text is cut", RunFilerDialog, "起動ファイラー指定", Settings.ExeApl, "",
         "C:\\" + std::string(1500, 'x'), true, "C:\\" + std::string(1020, 'x'), 1,
         "C:\\" + std::string(1020, 'x')},
        {"filer: over-long double-byte text is cut on a character", RunFilerDialog, "起動ファイラー指定",
         Settings.ExeApl, "", hyo, true, hyo.substr(0, 1022), 1, hyo.substr(0, 1022)},
        {"work directory: trailing backslash removed", RunWorkDirDialog, "作業ディレクトリ指定", Settings.LhaWork,
         "C:\\windows", "C:\\kestrel\\", false, "", 0, "C:\\kestrel"},
        {"work directory: a root stays", RunWorkDirDialog, "作業ディレクトリ指定", Settings.LhaWork,
         "C:\\kestrel", "C:\\", false, "", 0, "C:\\"},
        {"work directory: a missing one is refused before it is stored", RunWorkDirDialog,
         "作業ディレクトリ指定", Settings.LhaWork, "C:\\kestrel", "C:\\no-such-dir\\", true,
         "C:\\no-such-dir", 1, "C:\\kestrel"},
        {"work directory: a quotation mark is in no path", RunWorkDirDialog, "作業ディレクトリ指定",
         Settings.LhaWork, "C:\\kestrel", "C:\\kestrel\" \"C:\\windows", true, "C:\\kestrel\" \"C:\\windows", 1,
         "C:\\kestrel"},
        {"work directory: a file is refused", RunWorkDirDialog, "作業ディレクトリ指定", Settings.LhaWork,
         "C:\\kestrel", "C:\\kestrel\\end.wav", true, "C:\\kestrel\\end.wav", 1, "C:\\kestrel"},
        {"work directory: an over-long text is refused", RunWorkDirDialog, "作業ディレクトリ指定",
         Settings.LhaWork, "C:\\kestrel", "C:\\" + std::string(2000, 'w'), true, "C:\\" + std::string(1020, 'w'),
         1, "C:\\kestrel"},
        {"sound: an empty field is the default beep", RunSoundDialog, "検索終了時サウンド指定", Settings.WavName,
         "C:\\kestrel\\end.wav", "", false, "", 0, ""},
        {"sound: an existing wave", RunSoundDialog, "検索終了時サウンド指定", Settings.WavName, "",
         "C:\\kestrel\\end.wav", false, "", 0, "C:\\kestrel\\end.wav"},
        {"sound: a missing wave", RunSoundDialog, "検索終了時サウンド指定", Settings.WavName, "",
         "C:\\kestrel\\none.wav", true, "C:\\kestrel\\none.wav", 1, "C:\\kestrel\\none.wav"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(c.setting, c.before.c_str());
        HWND dialog = nullptr;
        std::string shown, boxText;
        // Built anew for each case, as the number of steps depends on it. The steps hold
        // references to c and the locals, which stay alive until RunDialog returns.
        std::vector<DialogStep> steps = {On(c.title, &dialog, [&](HWND d) {
            ExpectCentred(d);
            // Read before the typed text replaces it; it must equal the setting as it was on
            // opening.
            shown = FieldText(d);
            SetDlgItemTextA(d, IDC_PATH_EDIT, c.typed.c_str());
            Press(d, IDOK);
        })};
        // A refusal needs two more steps: one to answer the box, one to leave the dialog that is
        // still open. An accepted path has already closed the dialog with OK.
        if (c.refused) {
            steps.push_back(AnswerMessageBox(&dialog, &boxText));
            steps.push_back([&] {
                if (FindDialog(nullptr, dialog)) return false;   // the box is still closing
                EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open for correction";
                Press(dialog, IDCANCEL);
                return true;
            });
        }
        DialogRun run = RunDialog([&] { return c.run(Owner()); }, steps);
        EXPECT_TRUE(run.finished);
        // For a refused path this is the result of the Cancel, not of the OK before it.
        EXPECT_EQ(c.result, run.result);
        EXPECT_EQ(c.before, shown);
        if (c.refused) {
            EXPECT_EQ(message + c.detail, boxText);
        }
        EXPECT_EQ(c.after, c.setting);
        // The terminator must lie inside the array itself. A comparison of the text alone would
        // read on into the next field of Settings without noticing.
        EXPECT_NE(nullptr, std::memchr(c.setting, '\0', 1024));
    }
}

TEST_F(Dialogs, PathDialogPictures) {
    struct Picture {
        INT_PTR (*run)(const DialogOwner&);
        const char* title;
        const char* file;
    };
    // Filled in so that the pictures show each field with text in it.
    std::strcpy(Settings.ExeApl, "C:\\kestrel\\filer.exe");
    std::strcpy(Settings.LhaWork, "C:\\kestrel");
    std::strcpy(Settings.WavName, "C:\\kestrel\\end.wav");
    const Picture pictures[] = {
        {RunFilerDialog, "起動ファイラー指定", "settings_filer.bmp"},
        {RunWorkDirDialog, "作業ディレクトリ指定", "settings_workdir.bmp"},
        {RunSoundDialog, "検索終了時サウンド指定", "settings_sound.bmp"},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.title);
        HWND dialog = nullptr;
        SettingsRecord before = Settings;
        // On has an empty body here: it just waits for the window and records its handle for the
        // picture step.
        DialogRun run = RunDialog([&] { return p.run(Owner()); },
                                  {On(p.title, &dialog, [](HWND) {}), PaintedAfterATick(),
                                   [&] { return SaveWindowPicture(dialog, p.file); },
                                   [&] { Press(dialog, IDCANCEL); return true; }});
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(1, run.result);
        EXPECT_EQ(0, std::memcmp(&before, &Settings, sizeof before)) << "Cancel changes nothing";
    }
}

TEST(OpenDialogRecord, FillOpenDialog) {
    OPENFILENAMEA record;
    // Garbage first, so a member that FillOpenDialog leaves untouched is caught. The null checks
    // at the end depend on this.
    std::memset(&record, 0x5A, sizeof record);
    char file[1024] = "C:\\a.exe";
    // A filter is a list of pairs closed by an extra zero byte. The one written at the end and the
    // one the compiler adds to the literal make up the two that are needed.
    const char filter[] = "A\0*.a\0";
    // The window handle is a made-up number, as it is just stored and compared, and no dialog is
    // opened.
    FillOpenDialog(reinterpret_cast<HWND>(0x1234), &record, file, filter, "title", "C:\\");
    EXPECT_EQ(76u, record.lStructSize);
    EXPECT_EQ(reinterpret_cast<HWND>(0x1234), record.hwndOwner);
    // Compares the pointers, not the texts: the record refers to the caller's filter and file
    // buffer, so both must live as long as the record is in use.
    EXPECT_EQ(filter, record.lpstrFilter);
    EXPECT_EQ(1u, record.nFilterIndex);
    EXPECT_EQ(file, record.lpstrFile);
    // The full size of file, terminator included. The dialog writes the chosen path there and
    // takes this as its limit.
    EXPECT_EQ(1024u, record.nMaxFile);
    EXPECT_STREQ("C:\\", record.lpstrInitialDir);
    EXPECT_STREQ("title", record.lpstrTitle);
    // OFN_NOCHANGEDIR keeps browsing from changing the current directory of the process, on which
    // relative paths depend.
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_NOCHANGEDIR), record.Flags);
    // Null tells the dialog that no separate file title is wanted.
    EXPECT_EQ(nullptr, record.lpstrFileTitle);
    EXPECT_EQ(nullptr, record.lpstrCustomFilter);
}

}  // namespace

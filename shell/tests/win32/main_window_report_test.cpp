// The three report commands sent to the real main window after a real scan of a tree on C:.
#include "engine/sort.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include "engine/state.h"
#include "settings/settings.h"
#include "reports/tests/report_fixture.h"
#include "testing/win32/clipboard_text.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the clipboard bytes that each copy command leaves against expected report text for one
// small fixed tree. The fixture writes the tree, resets the program's global state, creates the
// window and scans before the test body starts. The body then takes that one window from directory
// mode into extension mode, so each step depends on the sort order and mode set before it.
void MakeFile(const std::string& path, DWORD size) { WriteTestFile(path, std::string(size, 'x')); }

std::string ClipboardBytes() {
    ClipboardText clipboard = ReadClipboard(MainWindow);
    // The marker text keeps a clipboard that would not open distinct from an empty one when a
    // comparison fails.
    return clipboard.opened ? clipboard.bytes : "<clipboard not opened>";
}

class MainWindowReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // C:\WORK\ as the worked example has it; drive C: has 4096-byte clusters under Wine.
        CreateDirectoryA("C:\\WORK", nullptr);
        // Results are ignored because TearDown leaves the tree on disk, so the directories may
        // already exist.
        CreateDirectoryA("C:\\WORK\\DOCS", nullptr);
        CreateDirectoryA("C:\\WORK\\DOCS\\OLD", nullptr);
        CreateDirectoryA("C:\\WORK\\SRC", nullptr);
        MakeFile("C:\\WORK\\README.EXE", 100);
        MakeFile("C:\\WORK\\DOCS\\A.TXT", 1000);
        MakeFile("C:\\WORK\\DOCS\\B.TXT", 2000);
        MakeFile("C:\\WORK\\DOCS\\OLD\\C.TXT", 500);
        MakeFile("C:\\WORK\\SRC\\M.EXE", 4000);
        MakeFile("C:\\WORK\\SRC\\N.EXE", 4000);
        MakeFile("C:\\WORK\\SRC\\O.EXE", 2000);

        AppInstance = GetModuleHandleA(nullptr);
        InitCommonControls();
        RegisterMainClass(AppInstance);
        InstallShellHost();
        ApplyDefaults(&Settings);
        Settings.Sort = SortNameAscending;
        SetCurrentPath("", CurrentTruePath);
        SetScanRoot("", ScanRootTruePath);
        SetCurrentLevel(1);
        AbortFlag = false;
        ScanRunning = false;
        ASSERT_NE(CreateMainWindow(SW_SHOWNORMAL), nullptr);
        // Must follow CreateMainWindow, which sets the path to the process's current directory.
        SetCurrentPath("C:\\WORK\\");
        ASSERT_EQ(StartScan(), 0);
        AbortFlag = false;
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT ends SetUp early, so either window may be missing.
        if (MainWindow) DestroyWindow(MainWindow);
        if (ErrorWindow) DestroyWindow(ErrorWindow);
        ErrorWindow = nullptr;
        MSG message;
        // A WM_QUIT left in this thread's queue would end the message loop of a later test.
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        QuitPending = false;
    }
    // SendMessage returns after the command is handled, so the clipboard can be read at once.
    void Command(int id) { SendMessageA(MainWindow, WM_COMMAND, id, 0); }
};

TEST_F(MainWindowReportTest, EveryReportOfTheScannedWorkTree) {
    Command(CMD_COPYFULLPATH);
    EXPECT_EQ(ClipboardBytes(), ClipboardBlock(WorkFullPathReport()));
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    // The rows are the root's own files, DOCS, SRC and the total; OLD lies a level deeper.
    EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 4);

    Command(CMD_COPYTREE);
    EXPECT_EQ(ClipboardBytes(), ClipboardBlock(WorkTreeReport()));

    Settings.Sort = SortSizeDescending;
    ResortAndRedisplay();
    Command(CMD_COPYCURRENT);
    // Rows include their subdirectories: DOCS holds 1000 + 2000 + 500 = 3,500 bytes, and its gap,
    // the unused cluster space, is 3096 + 2096 + 3596 = 8,788.
    EXPECT_EQ(ClipboardBytes(), ClipboardBlock(Lines({
        R"(     Size        Gap      Ratio   File  Dir  DirName)",
        R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)",
        R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)",
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    })));

    // Needs no ResortAndRedisplay, since the mode switch sorts again.
    Settings.Sort = SortSizeAscending;
    Command(CMD_EXTMODE);
    ASSERT_EQ(Settings.DspExt, ExtensionMode);
    const std::string extensions = ClipboardBlock(WorkExtensionReport());
    Command(CMD_COPYFULLPATH);
    EXPECT_EQ(ClipboardBytes(), extensions);
    Command(CMD_COPYCURRENT);
    EXPECT_EQ(ClipboardBytes(), extensions);
}

}  // namespace

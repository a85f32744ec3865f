// The command table of the main window and its dispatch.
#include "shell/win32/commands.h"
#include "shell/win32/app.h"
#include "shell/win32/command_actions.h"
#include "shell/win32/levels.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "res/resource.h"
#include "settings/settings.h"

namespace {

void OnExit() { SendMessageA(MainWindow, WM_CLOSE, 0, 0); }
void OnAbort() { AbortFlag = true; }

// Before any scan the view commands change nothing; a pressed check button is put back.
bool NothingListed() {
    if (RowsPresent()) return false;
    UpdateToolbarChecks();
    return true;
}

void ShowMode(int mode) {
    if (NothingListed()) return;
    Settings.DspExt = mode;
    RedisplayForMode();
    FinishViewCommand();
}

void OnDirectoryMode() { ShowMode(DirectoryMode); }
void OnExtensionMode() { ShowMode(ExtensionMode); }

// Only a change of direction re-sorts.
void TakeDirection(bool descending) {
    if (NothingListed()) return;
    if (SortIsDescending(Settings.Sort) != descending) {
        Settings.Sort = SortCodeOf(SortKeyOf(Settings.Sort), descending);
        ResortAndRedisplay();
    }
    FinishViewCommand();
}

void OnAscending() { TakeDirection(false); }
void OnDescending() { TakeDirection(true); }

// The same key re-sorts all the same.
void TakeSortKey(int key) {
    if (NothingListed()) return;
    if (SortKeyOf(Settings.Sort) != key) Settings.Sort = SortCodeOf(key, SortIsDescending(Settings.Sort));
    ResortAndRedisplay();
    FinishViewCommand();
}

void OnNameKey() { TakeSortKey(KeyName); }
void OnSizeKey() { TakeSortKey(KeySize); }
void OnGapKey() { TakeSortKey(KeyGap); }

void OnErrorDisplay() {
    Settings.ErrOut = Settings.ErrOut == 0 ? 1 : 0;
    UpdateErrorDisplayCheck();
    ShowWindow(ErrorWindow, Settings.ErrOut ? SW_SHOWNA : SW_HIDE);
}

// Commands that sort, empty, refill or rescan the tables, or that the busy state grays,
// are held off while a scan, sort or deletion drains the queue.
const CommandEntry Commands[] = {
    {CMD_EXIT, OnExit, true},
    {CMD_ABOUT, OnAbout, true},
    {CMD_SPECIFYDIR, SpecifyDirectory, false},
    {CMD_ABORT, OnAbort, true},
    {CMD_DELETEDIR, OnDeleteDirectory, false},
    {CMD_COMPRESSDIR, OnCompressDirectory, false},
    {CMD_FILERPROGRAM, OnFilerProgram, true},
    {CMD_DRIVEINFO, OnDriveInfo, false},
    {CMD_LAUNCHFILER, OnLaunchFiler, true},
    {CMD_OTHEROPTIONS, OnOtherOptions, true},
    {CMD_ENDSOUND, OnEndSound, true},
    {CMD_EXTMODE, OnExtensionMode, false},
    {CMD_COPYFULLPATH, OnCopyFullPath, false},
    {CMD_COPYCURRENT, OnCopyCurrent, false},
    {CMD_FONT, OnFont, true},
    {CMD_COPYTREE, OnCopyTree, false},
    {CMD_DISPLAYSETTINGS, OnDisplaySettings, false},
    {CMD_HELP, OnHelp, true},
    {CMD_WORKDIR, OnWorkDirectory, true},
    {CMD_ERRORDISPLAY, OnErrorDisplay, true},
    {CMD_DIRUP, DirectoryUp, false},
    {CMD_ASCENDING, OnAscending, false},
    {CMD_DESCENDING, OnDescending, false},
    {CMD_DIRMODE, OnDirectoryMode, false},
    {CMD_KEYGAP, OnGapKey, false},
    {CMD_KEYNAME, OnNameKey, false},
    {CMD_KEYSIZE, OnSizeKey, false},
};

}  // namespace

const CommandEntry* FindCommand(int id) {
    for (const CommandEntry& c : Commands)
        if (c.id == id) return &c;
    return nullptr;
}

void DispatchCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == MainList) {
        if (HIWORD(wParam) == LBN_DBLCLK && Settings.DspExt == DirectoryMode && !ScanRunning) OpenRow();
        return;
    }
    if (id == CMD_CENTERDIALOG) {
        CenterDialog(reinterpret_cast<HWND>(lParam));
        return;
    }
    const CommandEntry* command = FindCommand(id);
    if (!command) return;
    if (ScanRunning && !command->allowedWhileScanning) {
        // A check button toggles itself before its command arrives: put it back.
        UpdateToolbarChecks();
        return;
    }
    command->handler();
}

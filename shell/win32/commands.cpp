// The command table of the main window and its dispatch.
#include "shell/win32/commands.h"
#include "shell/win32/app.h"
#include "shell/win32/command_actions.h"
#include "shell/win32/change_commands.h"
#include "shell/win32/levels.h"
#include "shell/win32/report_commands.h"
#include "shell/win32/row_menu.h"
#include "shell/listing.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "res/resource.h"
#include "settings/settings.h"

namespace {

void OnExit() { SendMessageA(MainWindow, WM_CLOSE, 0, 0); }
// Only a scan or a deletion clears the flag when it ends: set at any other time it would
// stop the next scan before it began.
void OnAbort() {
    if (StoppableRunning) AbortFlag = true;
}

// Before any scan the view commands change nothing; a pressed check button is put back.
bool NothingListed() {
    if (RowsPresent()) return false;
    UpdateToolbarChecks();
    return true;
}

// The mode is stored first because the redisplay paints the header captions for it. Choosing the
// mode already shown is not filtered out: it sorts again and returns to the top level.
void ShowMode(int mode) {
    if (NothingListed()) return;
    Settings.DspExt = mode;
    RedisplayForMode();
    FinishViewCommand();
}

void OnDirectoryMode() { ShowMode(DirectoryMode); }
void OnExtensionMode() { ShowMode(ExtensionMode); }

// Only a change of direction re-sorts; in the order of the change, it is that order's.
void TakeDirection(bool descending) {
    if (NothingListed()) return;
    if (TurnChangeOrder(descending)) {
        FinishViewCommand();
        return;
    }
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
    LeaveChangeOrder();
    if (SortKeyOf(Settings.Sort) != key) Settings.Sort = SortCodeOf(key, SortIsDescending(Settings.Sort));
    ResortAndRedisplay();
    FinishViewCommand();
}

void OnNameKey() { TakeSortKey(KeyName); }
void OnSizeKey() { TakeSortKey(KeySize); }
void OnGapKey() { TakeSortKey(KeyGap); }

void OnErrorDisplay() {
    // Any non-zero value counts as shown, so 1 and 5 both become 0, and 0 becomes 1.
    Settings.ErrOut = Settings.ErrOut == 0 ? 1 : 0;
    UpdateErrorDisplayCheck();
    ShowWindow(ErrorWindow, Settings.ErrOut ? SW_SHOWNA : SW_HIDE);
}

// Commands that sort, empty, refill or rescan the tables are held off while a scan, sort
// or deletion drains the queue; the busy state also grays those that would start one.
}  // namespace

// In the toolbar's order first, the buttons' separators before their groups.
const CommandEntry CommandTable[] = {
    {CMD_SPECIFYDIR, SpecifyDirectory, GrayedWhileBusy, false, nullptr, {PushButton, 0, true}},
    {CMD_DIRUP, DirectoryUp, GrayedWhileBusy, false, CanGoUp, {PushButton, 1, false}},
    {CMD_DELETEDIR, OnDeleteDirectory, GrayedWhileBusy, true, nullptr, {PushButton, 2, false}},
    {CMD_COMPRESSDIR, OnCompressDirectory, GrayedWhileBusy, true, CompressOffered, {PushButton, 3, false}},
    {CMD_LAUNCHFILER, OnLaunchFiler, ActsWhileBusy, false, nullptr, {PushButton, 4, false}},
    {CMD_DRIVEINFO, OnDriveInfo, GrayedWhileBusy, false, nullptr, {PushButton, 5, false}},
    {CMD_ABORT, OnAbort, OfferedWhileBusy, true, nullptr, {PushButton, 6, false}},
    {CMD_DIRMODE, OnDirectoryMode, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 9, true}},
    {CMD_EXTMODE, OnExtensionMode, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 10, false}},
    {CMD_ASCENDING, OnAscending, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 7, true}},
    {CMD_DESCENDING, OnDescending, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 8, false}},
    {CMD_KEYNAME, OnNameKey, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 11, true}},
    {CMD_KEYSIZE, OnSizeKey, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 12, false}},
    {CMD_KEYGAP, OnGapKey, HeldOffWhileBusy, false, nullptr, {GroupedToggleButton, 13, false}},
    {CMD_SHOWCHANGE, OnShowChange, HeldOffWhileBusy, false, nullptr, {ToggleButton, 14, true}},
    {CMD_EXIT, OnExit, GrayedWhileBusy, false, nullptr, {}},
    {CMD_ABOUT, OnAbout, ActsWhileBusy, false, nullptr, {}},
    {CMD_FILERPROGRAM, OnFilerProgram, ActsWhileBusy, false, nullptr, {}},
    {CMD_OTHEROPTIONS, OnOtherOptions, ActsWhileBusy, false, nullptr, {}},
    {CMD_ENDSOUND, OnEndSound, ActsWhileBusy, false, nullptr, {}},
    {CMD_COPYFULLPATH, OnCopyFullPath, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_COPYCURRENT, OnCopyCurrent, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_FONT, OnFont, ActsWhileBusy, false, nullptr, {}},
    {CMD_COPYTREE, OnCopyTree, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_DISPLAYSETTINGS, OnDisplaySettings, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_HELP, OnHelp, ActsWhileBusy, false, nullptr, {}},
    {CMD_WORKDIR, OnWorkDirectory, ActsWhileBusy, false, nullptr, {}},
    {CMD_ERRORDISPLAY, OnErrorDisplay, ActsWhileBusy, false, nullptr, {}},
    // The row menu's own: opening a row (the list's double click too) and copying its path
    // read the tables, as the view and report commands do; the file manager acts in either
    // state, as its menu command.
    {CMD_OPENROW, OnOpenRow, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_ROWFILER, OnRowFiler, ActsWhileBusy, false, nullptr, {}},
    {CMD_COPYROWPATH, OnCopyRowPath, HeldOffWhileBusy, false, nullptr, {}},
    {CMD_PICKEARLIER, OnPickEarlier, HeldOffWhileBusy, false, nullptr, {}},
};
// Taken from the array here, where its size is known; the header declares it without one.
const size_t CommandCount = sizeof CommandTable / sizeof CommandTable[0];

void DispatchCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == MainList) {
        if (HIWORD(wParam) != LBN_DBLCLK) return;
        id = CMD_OPENROW;
    }
    if (id == CMD_CENTERDIALOG) {
        CenterDialog(reinterpret_cast<HWND>(lParam));
        return;
    }
    const CommandEntry* command = FindCommand(id);
    if (!command) return;
    if (!CommandMayAct(id)) {
        // A check button toggles itself before its command arrives: put it back.
        UpdateToolbarChecks();
        return;
    }
    command->handler();
}

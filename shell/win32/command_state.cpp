// The idle and busy states of the menu and the toolbar, and the toolbar's check buttons.
#include "shell/win32/app.h"
#include "shell/win32/commands.h"
#include "engine/sort.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "view/win32/columns.h"
#include <commctrl.h>

namespace {

bool upWasEnabled = false;

void EnableMenuCommand(int id, bool on) {
    EnableMenuItem(GetMenu(MainWindow), id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void EnableButton(int id, bool on) {
    SendMessageA(ToolBar, TB_ENABLEBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0));
}

void CheckButton(int id, bool on) {
    SendMessageA(ToolBar, TB_CHECKBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0));
}

}  // namespace

void SetCommandState(bool busy) {
    HMENU system = GetSystemMenu(MainWindow, FALSE);
    if (busy) {
        upWasEnabled = SendMessageA(ToolBar, TB_ISBUTTONENABLED, CMD_DIRUP, 0) != 0;
        EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuCommand(CMD_EXIT, false);
        EnableMenuCommand(CMD_SPECIFYDIR, false);
        EnableButton(CMD_SPECIFYDIR, false);
        EnableMenuCommand(CMD_DELETEDIR, false);
        EnableButton(CMD_DELETEDIR, false);
        EnableMenuCommand(CMD_COMPRESSDIR, false);
        EnableButton(CMD_COMPRESSDIR, false);
        EnableMenuCommand(CMD_ABORT, true);
        EnableButton(CMD_ABORT, true);
        EnableMenuCommand(CMD_DRIVEINFO, false);
        EnableButton(CMD_DRIVEINFO, false);
        EnableButton(CMD_DIRUP, false);
    } else {
        EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
        EnableMenuCommand(CMD_EXIT, true);
        EnableMenuCommand(CMD_SPECIFYDIR, true);
        EnableButton(CMD_SPECIFYDIR, true);
        EnableMenuCommand(CMD_DELETEDIR, true);
        EnableButton(CMD_DELETEDIR, true);
        EnableMenuCommand(CMD_COMPRESSDIR, true);
        EnableButton(CMD_COMPRESSDIR, true);
        EnableMenuCommand(CMD_ABORT, false);
        EnableMenuCommand(CMD_DRIVEINFO, true);
        EnableButton(CMD_DRIVEINFO, true);
        EnableButton(CMD_ABORT, false);
        if (upWasEnabled) EnableButton(CMD_DIRUP, true);
    }
    ScanRunning = busy;
}

void UpdateToolbarChecks() {
    int sort = Settings.Sort;
    CheckButton(CMD_ASCENDING, !SortIsDescending(sort));
    CheckButton(CMD_DESCENDING, SortIsDescending(sort));
    bool directoryMode = Settings.DspExt == DirectoryMode;
    CheckButton(CMD_DIRMODE, directoryMode);
    CheckButton(CMD_EXTMODE, !directoryMode);
    // No key button for a code outside the user's.
    bool known = IsUserSortCode(sort);
    CheckButton(CMD_KEYNAME, known && SortKeyOf(sort) == KeyName);
    CheckButton(CMD_KEYSIZE, known && SortKeyOf(sort) == KeySize);
    CheckButton(CMD_KEYGAP, known && SortKeyOf(sort) == KeyGap);
}

void UpdateErrorDisplayCheck() {
    CheckMenuItem(GetMenu(MainWindow), CMD_ERRORDISPLAY,
                  MF_BYCOMMAND | (Settings.ErrOut ? MF_CHECKED : MF_UNCHECKED));
}

bool RowsPresent() { return DirTab.count > 0 || ExtTab.count > 0; }

void FinishViewCommand() {
    SendMessageA(MainList, LB_SETITEMHEIGHT, 0, RowHeight);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    UpdateToolbarChecks();
}

// The idle and busy states of the menu and the toolbar, and the toolbar's check buttons.
#include "shell/win32/command_state.h"
#include "shell/win32/app.h"
#include "shell/win32/growth_view.h"
#include "shell/listing.h"
#include "engine/sort.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "view/change_view.h"
#include "view/win32/columns.h"
#include <commctrl.h>

namespace {

// Before the first busy state, then busy or idle.
enum Phase { Started, Busy, Idle };
// SetCommandState moves this to Busy or Idle, and only StartCommandStates sets Started again, so
// what is grayed at the start stays so until a first busy state has ended.
Phase phase = Started;
// Points to the caller's table without copying it, so the table must live as long as commands are
// looked up. Until one is given, the count of 0 makes FindCommand return null.
const CommandEntry* commands = nullptr;
size_t commandCount = 0;

// By command id the platform searches the submenus too, so the menu bar's handle is enough.
void EnableMenuCommand(int id, bool on) {
    EnableMenuItem(GetMenu(MainWindow), id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void EnableButton(int id, bool on) {
    SendMessageA(ToolBar, TB_ENABLEBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0));
}

void CheckButton(int id, bool on) {
    SendMessageA(ToolBar, TB_CHECKBUTTON, id, MAKELONG(on ? TRUE : FALSE, 0));
}

// The delete command, grayed at the start and without an offered function, gives false in Started
// and Busy and true in Idle. The abort gives true in Busy alone, whatever its grayedAtStart says.
bool Offered(const CommandEntry& c) {
    bool busy = phase == Busy;
    switch (c.whileBusy) {
    case OfferedWhileBusy: return busy;
    case GrayedWhileBusy:
        if (busy || (phase == Started && c.grayedAtStart)) return false;
        return !c.offered || c.offered();
    default: return true;
    }
}

}  // namespace

const CommandEntry* FindCommand(int id) {
    for (size_t i = 0; i < commandCount; ++i)
        if (commands[i].id == id) return &commands[i];
    return nullptr;
}

bool CommandMayAct(int id) {
    const CommandEntry* c = FindCommand(id);
    if (!c) return false;
    // Asks ScanRunning, not Offered: when idle, a command in the table passes even if its offered
    // function would gray it.
    return !ScanRunning || c->whileBusy == ActsWhileBusy || c->whileBusy == OfferedWhileBusy;
}

bool CommandOffered(int id) {
    const CommandEntry* c = FindCommand(id);
    return c && Offered(*c);
}

void ShowCommandStates() {
    for (size_t i = 0; i < commandCount; ++i) {
        const CommandEntry& c = commands[i];
        if (c.whileBusy != GrayedWhileBusy && c.whileBusy != OfferedWhileBusy) continue;
        // A command without a menu item or a button is passed over by the platform.
        bool on = Offered(c);
        EnableMenuCommand(c.id, on);
        EnableButton(c.id, on);
    }
    // The exit command is grayed while busy, and this keeps the system menu from offering a close
    // in the meantime.
    EnableMenuItem(GetSystemMenu(MainWindow, FALSE), SC_CLOSE,
                   MF_BYCOMMAND | (CommandOffered(CMD_EXIT) ? MF_ENABLED : MF_GRAYED));
}

void StartCommandStates(const CommandEntry* table, size_t count) {
    commands = table;
    commandCount = count;
    phase = Started;
    ShowCommandStates();
}

void SetCommandState(bool busy) {
    // Both change before the states are shown: Offered reads the phase, CommandMayAct reads
    // ScanRunning.
    phase = busy ? Busy : Idle;
    ScanRunning = busy;
    ShowCommandStates();
}

void UpdateToolbarChecks() {
    // In the order of the change no key button is pressed, and the direction is that order's.
    int sort = ListSortCode();
    // The two direction buttons get opposite values, so one of them is pressed for whatever code
    // the list has.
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
    CheckButton(CMD_SHOWCHANGE, Settings.DspChange != 0);
}

void UpdateErrorDisplayCheck() {
    CheckMenuItem(GetMenu(MainWindow), CMD_ERRORDISPLAY,
                  MF_BYCOMMAND | (Settings.ErrOut ? MF_CHECKED : MF_UNCHECKED));
}

void UpdateChangeDisplayCheck() {
    CheckMenuItem(GetMenu(MainWindow), CMD_SHOWCHANGE,
                  MF_BYCOMMAND | (Settings.DspChange ? MF_CHECKED : MF_UNCHECKED));
    // UpdateToolbarChecks sets this button but not the menu mark, so a command that changes
    // DspChange has to come here.
    CheckButton(CMD_SHOWCHANGE, Settings.DspChange != 0);
}

bool RowsPresent() { return DirTab.count > 0 || ExtTab.count > 0; }

// Called after the mode, key or order has changed, since the toolbar checks are taken from the
// settings and the list's order as they stand now.
void FinishViewCommand() {
    SendMessageA(MainList, LB_SETITEMHEIGHT, 0, RowHeight);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    UpdateToolbarChecks();
    ShowComparisonStatus();
}

// The command table of the main window: each command's handler and what it may do while
// a scan, sort or deletion runs. The dispatch guard, the menu's graying, the toolbar's
// enabled buttons and the close check all follow from it.
#pragma once
#include <windows.h>
#include <cstddef>

enum BusyRule {
    ActsWhileBusy,      // acts in either state; its menu item and button are left as they are
    HeldOffWhileBusy,   // ignored while busy; its menu item and button are left as they are
    GrayedWhileBusy,    // ignored while busy, its menu item grayed and its button disabled meanwhile
    OfferedWhileBusy,   // acts in either state, but offered only while busy (the abort)
};

struct CommandEntry {
    int id;
    void (*handler)();
    BusyRule whileBusy;
    bool grayedAtStart;   // grayed from the window's creation to the first idle state
    bool (*offered)();    // whether it can act now, beside the busy state; null: always
};

extern const CommandEntry CommandTable[];
extern const size_t CommandCount;

// Dispatches one WM_COMMAND of the main window.
void DispatchCommand(WPARAM wParam, LPARAM lParam);
// The table entry of a command id, or null.
const CommandEntry* FindCommand(int id);
// Whether the command acts if it arrives now; false for an id outside the table.
bool CommandMayAct(int id);
// Whether its menu item and button are enabled now.
bool CommandOffered(int id);
// Puts every menu item and toolbar button that the table governs, and the system menu's
// close item (which follows the exit command), in the state the table gives them now.
void ShowCommandStates();
// The window is made: the states before any scan.
void StartCommandStates();
// Check mark of the error-display menu item from ErrOut.
void UpdateErrorDisplayCheck();
// Check mark of the 増減表示 menu item and its button from DspChange.
void UpdateChangeDisplayCheck();
// True when the directory table or the extension table has at least one row.
bool RowsPresent();
// Item height, column widths and toolbar checks after a view or key command.
void FinishViewCommand();

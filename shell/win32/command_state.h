// What each command of the main window may do while a scan, sort or deletion runs, and
// the states of the menu items and toolbar buttons that follow from it. The commands
// themselves are listed in commands.cpp, which hands them here when the window is made.
#pragma once
#include <windows.h>
#include <cstddef>

enum BusyRule {
    ActsWhileBusy,      // acts in either state; its menu item and button are left as they are
    HeldOffWhileBusy,   // ignored while busy; its menu item and button are left as they are
    GrayedWhileBusy,    // ignored while busy, its menu item grayed and its button disabled meanwhile
    OfferedWhileBusy,   // acts in either state, but offered only while busy (the abort)
};

// A command's button on the toolbar, if it has one.
enum ButtonKind { NoButton, PushButton, ToggleButton, GroupedToggleButton };
struct ToolbarButton {
    ButtonKind kind;
    int image;          // its picture in the button strip
    bool groupStart;    // a separator comes before it
};

struct CommandEntry {
    int id;
    void (*handler)();
    BusyRule whileBusy;
    bool grayedAtStart;   // grayed from the window's creation to the first idle state
    bool (*offered)();    // whether it can act now, beside the busy state; null: always
    ToolbarButton button;
};

// The window is made with these commands: the states before any scan.
void StartCommandStates(const CommandEntry* table, size_t count);
// The entry of a command id, or null.
const CommandEntry* FindCommand(int id);
// Whether the command acts if it arrives now; false for an id outside the table.
bool CommandMayAct(int id);
// Whether its menu item and button are enabled now.
bool CommandOffered(int id);
// Puts every menu item and toolbar button that the table governs, and the system menu's
// close item (which follows the exit command), in the state the table gives them now.
void ShowCommandStates();
// Busy (scan or sort running) or idle state of the menu and toolbar.
void SetCommandState(bool busy);
// The toolbar's check buttons from the settings and the list's order.
void UpdateToolbarChecks();
// Check mark of the error-display menu item from ErrOut.
void UpdateErrorDisplayCheck();
// Check mark of the 増減表示 menu item and its button from DspChange.
void UpdateChangeDisplayCheck();
// True when the directory table or the extension table has at least one row.
bool RowsPresent();
// Item height, column widths and toolbar checks after a view or key command.
void FinishViewCommand();

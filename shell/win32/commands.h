// Dispatch of WM_COMMAND and the commands of the main window.
#pragma once
#include <windows.h>

// One command: its id, its handler, and whether it may act while a scan runs.
struct CommandEntry {
    int id;
    void (*handler)();
    bool allowedWhileScanning;
};

// Dispatches one WM_COMMAND of the main window.
void DispatchCommand(WPARAM wParam, LPARAM lParam);
// The table entry of a command id, or null.
const CommandEntry* FindCommand(int id);
// Check mark of the error-display menu item from ErrOut.
void UpdateErrorDisplayCheck();
// True when the directory table or the extension table has at least one row.
bool RowsPresent();
// Item height, column widths and toolbar checks after a view or key command.
void FinishViewCommand();

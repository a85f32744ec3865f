// The main list box as the main window handles it: its keys, its columns, its rows' look.
#pragma once
#include <windows.h>
#include "view/win32/columns.h"
#include "view/win32/draw_row.h"

// The list box's own procedure, kept by InstallListSubclass for ListSubclassProc.
extern WNDPROC ListOwnProc;

// Backspace goes up a level, Enter opens the row, WM_RECALCCOLUMNS remeasures;
// everything then goes on to the list's own procedure.
LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Puts ListSubclassProc in front of the list's own procedure.
void InstallListSubclass(HWND list);

// Backspace on the main window or its list: directory up where it is offered, then the
// first row of the level shown is selected.
void UpByKeyboard();

// The main window, its header and the list font, where the columns are measured and shown.
ColumnWindows MainColumns();
// The list font's look, for drawing the rows.
RowLook MainRowLook();

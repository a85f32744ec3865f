// The header captions and widths of the main list, and its subclass procedure.
#pragma once
#include <windows.h>

#define WM_RECALCCOLUMNS (WM_USER + 200)

// The list box's own procedure, kept by InstallListSubclass for ListSubclassProc.
extern WNDPROC ListOwnProc;

// Writes the captions of the current mode and the widths of ColumnWidths into the
// header items and repaints the header.
void SetHeaderColumns();
// Recomputes the widths from the whole table with the list font, calls
// SetHeaderColumns and returns the list's horizontal extent in pixels.
int MeasureColumns();
// What the list does on WM_RECALCCOLUMNS: new widths and extent, redrawn once.
void RecalcColumns(HWND list);

// Backspace goes up a level, Enter opens the row, WM_RECALCCOLUMNS remeasures;
// everything then goes on to the list's own procedure.
LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Puts ListSubclassProc in front of the list's own procedure.
void InstallListSubclass(HWND list);

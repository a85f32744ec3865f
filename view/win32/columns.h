// The header captions and widths of the main list, measured in its font.
#pragma once
#include <windows.h>

#define WM_RECALCCOLUMNS (WM_USER + 200)

// Where the columns are measured and shown.
struct ColumnWindows {
    HWND owner;     // the main window: its device context measures the texts
    HWND header;    // the header control of the seven items
    HFONT font;     // the list's font
};

// Writes the captions of the current mode and the widths of ColumnWidths into the
// header's items and repaints the header.
void SetHeaderColumns(HWND header);
// Recomputes the widths from the whole table with the list font, calls
// SetHeaderColumns and returns the list's horizontal extent in pixels.
int MeasureColumns(const ColumnWindows& at);
// What the list does on WM_RECALCCOLUMNS: new widths and extent, redrawn once.
void RecalcColumns(HWND list, const ColumnWindows& at);

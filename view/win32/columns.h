// The header captions and widths of the main list, measured in its font and fitted to it.
#pragma once
#include <windows.h>

#define WM_RECALCCOLUMNS (WM_USER + 200)

// Where the columns are measured and shown.
struct ColumnWindows {
    HWND owner;     // the main window: its device context measures the texts
    HWND header;    // the header control of the seven items
    HWND list;      // the list whose client width the columns are fitted to
    HFONT font;     // the list's font
};

// Writes the captions of the current mode, the sort mark of the current order and the
// widths of ColumnWidths into the header's items and repaints the header.
void SetHeaderColumns(HWND header);
// Recomputes the widths from the whole table with the list font, fits them to the list,
// calls SetHeaderColumns and returns the list's horizontal extent in pixels.
int MeasureColumns(const ColumnWindows& at);
// What the list does on WM_RECALCCOLUMNS: new widths and extent, redrawn once.
void RecalcColumns(HWND list, const ColumnWindows& at);
// The list changed its size: the measured widths fitted again, without measuring the rows.
void RefitColumns(const ColumnWindows& at);
// The extent after a divider was dragged, so that every column can be scrolled to.
void ShowDraggedColumns(const ColumnWindows& at);

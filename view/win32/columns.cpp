/*
 * Measures the list's columns in its font, then hands the widths to the header control and the
 * scroll extent to the list box. RecalcColumns drives this through MeasureColumns, which ends in
 * SetHeaderColumns. The measuring has to come first, because the header items are filled from the
 * shared ColumnWidths.
 */
#include "view/win32/columns.h"
#include "settings/settings.h"
#include "view/columns.h"
#include "view/win32/text_meter.h"
#include <commctrl.h>
#include <cstring>

void SetHeaderColumns(HWND header) {
    const int mode = DirectoryModeShown() ? DirectoryMode : ExtensionMode;
    // Extension mode does not use the last item; zero width hides it in the header.
    if (mode == ExtensionMode) ColumnWidths[HeaderItemCount - 1] = 0;
    for (int item = 0; item < HeaderItemCount; ++item) {
        HDITEMA column;
        std::memset(&column, 0, sizeof column);
        column.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        column.cxy = ColumnWidths[item];
        column.pszText = const_cast<char*>(ColumnCaption(item, mode));
        column.cchTextMax = static_cast<int>(std::strlen(column.pszText));
        column.fmt = item == BarColumn ? HDF_RIGHT : (HDF_CENTER | HDF_STRING);
        SendMessageA(header, HDM_SETITEMA, item, reinterpret_cast<LPARAM>(&column));
    }
    InvalidateRect(header, nullptr, TRUE);
    UpdateWindow(header);
}

int MeasureColumns(const ColumnWindows& at) {
    HDC dc = GetDC(at.owner);
    HGDIOBJ previous = SelectObject(dc, at.font);
    TextMeter meter;
    StartMeter(&meter, dc);
    int32_t extent = MeasureColumnWidths(MeasureWithMeter, &meter);
    SelectObject(dc, previous);
    ReleaseDC(at.owner, dc);
    // A negative result carries no extent, so one is taken from ListExtent for the current mode.
    if (extent < 0) extent = ListExtent(DirectoryModeShown() ? DirectoryMode : ExtensionMode);
    SetHeaderColumns(at.header);
    return extent;
}

void RecalcColumns(HWND list, const ColumnWindows& at) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, MeasureColumns(at), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, FALSE);
}

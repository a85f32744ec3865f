/*
 * Measures the list's columns, fits them to the list's client width and passes the result to the
 * header and the list's scroll extent. The widths travel through the shared ColumnWidths:
 * measuring and fitting come first, then SetHeaderColumns copies them into the header items. A
 * full recalculation measures the table's texts again, while a refit only repeats the fitting for
 * a new list size.
 */
#include "view/win32/columns.h"
#include "settings/settings.h"
#include "view/change_view.h"
#include "view/columns.h"
#include "view/win32/text_meter.h"
#include <commctrl.h>
#include <cstring>

namespace {

int ModeShown() { return DirectoryModeShown() ? DirectoryMode : ExtensionMode; }

int32_t ListClientWidth(HWND list) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(list, &client);
    return client.right - client.left;
}

// The header draws a caption with a margin of three edges on either side.
void WidenForHeaderCaptions(HWND header) {
    HDC dc = GetDC(header);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(header, WM_GETFONT, 0, 0)));
    // Six edges are three for each side. The captions are measured in the header's own font, which
    // need not be the list's.
    WidenForCaptions(MeasureInDc, dc, 6 * GetSystemMetrics(SM_CXEDGE));
    SelectObject(dc, previous);
    ReleaseDC(header, dc);
}

int32_t AverageCharWidth(HWND owner, HFONT font) {
    HDC dc = GetDC(owner);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(owner, dc);
    return metrics.tmAveCharWidth;
}

int32_t FitToList(const ColumnWindows& at) {
    return FitColumns(ListClientWidth(at.list), MinimumNameChars * AverageCharWidth(at.owner, at.font));
}

// Goes through 0 first, so setting 600 over 600 is still a change and not a repeat.
void SetExtent(HWND list, int32_t extent) {
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, extent, 0);
}

// The 増減 item is in the header only while its column is shown, placed after Size; without
// it the header is as it always was.
void PlaceChangeItem(HWND header, bool shown) {
    const int items = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    // The item count tells whether the extra item is there, so repeated calls with the same state
    // do nothing.
    if (shown && items == HeaderItemCount) {
        HDITEMA item;
        std::memset(&item, 0, sizeof item);
        item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
        item.fmt = HDF_CENTER | HDF_STRING;
        item.pszText = const_cast<char*>("");
        // Inserted without text or width; SetHeaderColumns fills in both right afterwards. The
        // item keeps the index ChangeColumn, and only the order array decides where it appears.
        SendMessageA(header, HDM_INSERTITEMA, ChangeColumn, reinterpret_cast<LPARAM>(&item));
        int order[ColumnCount];
        for (int i = 0; i < ColumnCount; ++i) order[i] = ColumnOrder[i];
        SendMessageA(header, HDM_SETORDERARRAY, ColumnCount, reinterpret_cast<LPARAM>(order));
    } else if (!shown && items == ColumnCount) {
        SendMessageA(header, HDM_DELETEITEM, ChangeColumn, 0);
    }
}

}  // namespace

void SetHeaderColumns(HWND header) {
    const int mode = ModeShown();
    PlaceChangeItem(header, ColumnShown(ChangeColumn, mode));
    // Counted after PlaceChangeItem, which may just have added or removed an item.
    const int items = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < items && item < ColumnCount; ++item) {
        char caption[64];
        HeaderCaption(item, mode, ListSortCode(), caption, sizeof caption);
        HDITEMA column;
        std::memset(&column, 0, sizeof column);
        column.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        column.cxy = ColumnWidths[item];
        column.pszText = caption;
        column.cchTextMax = static_cast<int>(std::strlen(caption));
        // Without HDF_STRING the header draws no caption over the bar.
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
    // The font must already be selected: the meter reads its character widths here.
    StartMeter(&meter, dc);
    const bool measured = MeasureColumnWidths(MeasureWithMeter, &meter) >= 0;
    SelectObject(dc, previous);
    ReleaseDC(at.owner, dc);
    // Skipped when measuring returned a negative result. Widening comes before the fit, so the fit
    // takes the captions into account.
    if (measured) WidenForHeaderCaptions(at.header);
    const int32_t extent = FitToList(at);
    SetHeaderColumns(at.header);
    return extent;
}

void RecalcColumns(HWND list, const ColumnWindows& at) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SetExtent(list, MeasureColumns(at));
    // Turning redraw back on paints nothing by itself, so the list is invalidated next.
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, FALSE);
}

void RefitColumns(const ColumnWindows& at) {
    const int32_t extent = FitToList(at);
    SetHeaderColumns(at.header);
    SetExtent(at.list, extent);
    InvalidateRect(at.list, nullptr, FALSE);
}

void ShowDraggedColumns(const ColumnWindows& at) { SetExtent(at.list, ListExtent(ModeShown())); }

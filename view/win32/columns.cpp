#include "view/win32/columns.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "view/columns.h"
#include "view/win32/text_meter.h"
#include <commctrl.h>
#include <cstring>

WNDPROC ListOwnProc = nullptr;

namespace {

void OnBackspace(HWND list) {
    if (!SendMessageA(ToolBar, TB_ISBUTTONENABLED, CMD_DIRUP, 0)) return;
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(CMD_DIRUP, 0), 0);
    // Select the first row of the level just shown.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(list, WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(10, 10));
}

void OnReturn(HWND list) {
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
}

}  // namespace

void SetHeaderColumns() {
    const int mode = DirectoryModeShown() ? DirectoryMode : ExtensionMode;
    if (mode == ExtensionMode) ColumnWidths[HeaderItemCount - 1] = 0;
    for (int item = 0; item < HeaderItemCount; ++item) {
        HDITEMA header;
        std::memset(&header, 0, sizeof header);
        header.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        header.cxy = ColumnWidths[item];
        header.pszText = const_cast<char*>(ColumnCaption(item, mode));
        header.cchTextMax = static_cast<int>(std::strlen(header.pszText));
        header.fmt = item == BarColumn ? HDF_RIGHT : (HDF_CENTER | HDF_STRING);
        SendMessageA(HeaderBar, HDM_SETITEMA, item, reinterpret_cast<LPARAM>(&header));
    }
    InvalidateRect(HeaderBar, nullptr, TRUE);
    UpdateWindow(HeaderBar);
}

int MeasureColumns() {
    HDC dc = GetDC(MainWindow);
    HGDIOBJ previous = SelectObject(dc, ListFont);
    TextMeter meter;
    StartMeter(&meter, dc);
    int32_t extent = MeasureColumnWidths(MeasureWithMeter, &meter);
    SelectObject(dc, previous);
    ReleaseDC(MainWindow, dc);
    if (extent < 0) extent = ListExtent(DirectoryModeShown() ? DirectoryMode : ExtensionMode);
    SetHeaderColumns();
    return extent;
}

void RecalcColumns(HWND list) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, MeasureColumns(), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, FALSE);
}

LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_BACK) OnBackspace(list);
    else if (message == WM_KEYDOWN && wParam == VK_RETURN) OnReturn(list);
    else if (message == WM_RECALCCOLUMNS) RecalcColumns(list);
    if (ListOwnProc == nullptr) return DefWindowProcA(list, message, wParam, lParam);
    return CallWindowProcA(ListOwnProc, list, message, wParam, lParam);
}

void InstallListSubclass(HWND list) {
    ListOwnProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListSubclassProc)));
}

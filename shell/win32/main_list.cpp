#include "shell/win32/main_list.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/row_menu.h"
#include "res/resource.h"

WNDPROC ListOwnProc = nullptr;

namespace {

void OnReturn(HWND list) {
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
}

}  // namespace

void UpByKeyboard() {
    if (!CommandOffered(CMD_DIRUP)) return;
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(CMD_DIRUP, 0), 0);
    // SendMessageA has returned only after the level changed, so this made-up click at 10,10 lands
    // on the new list's first row.
    SendMessageA(MainList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(MainList, WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(10, 10));
}

ColumnWindows MainColumns() { return ColumnWindows{MainWindow, HeaderBar, MainList, ListFont}; }

RowLook MainRowLook() { return RowLook{ListFont, RowHeight, ListFontMetrics.tmAveCharWidth}; }

LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (RowMenuMessage(list, message, wParam, lParam)) return 0;
    if (message == WM_KEYDOWN && wParam == VK_BACK) UpByKeyboard();
    else if (message == WM_KEYDOWN && wParam == VK_RETURN) OnReturn(list);
    else if (message == WM_RECALCCOLUMNS) RecalcColumns(list, MainColumns());
    if (ListOwnProc == nullptr) return DefWindowProcA(list, message, wParam, lParam);
    return CallWindowProcA(ListOwnProc, list, message, wParam, lParam);
}

void InstallListSubclass(HWND list) {
    ListOwnProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListSubclassProc)));
}

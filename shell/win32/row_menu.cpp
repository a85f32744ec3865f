#include "shell/win32/row_menu.h"
#include "shell/win32/app.h"
#include "shell/win32/command_actions.h"
#include "shell/win32/command_state.h"
#include "shell/win32/levels.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "reports/win32/clipboard.h"
#include "res/resource.h"
#include "settings/settings.h"

namespace {

// Selects item and opens the menu at the screen point, the commands going to the main
// window as from its own menu. Extension mode lists no directories: no menu.
void OpenAt(HWND list, LRESULT item, POINT at) {
    if (Settings.DspExt != DirectoryMode) return;
    SendMessageA(list, LB_SETCURSEL, item, 0);
    SendMessageA(list, LB_SETCARETINDEX, item, FALSE);
    HMENU menu = LoadRowMenu();
    if (!menu) return;
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, MainWindow,
                   nullptr);
    DestroyMenu(menu);
}

// The row under a screen point, or -1 where no row is.
LRESULT RowAt(HWND list, POINT screen) {
    POINT client = screen;
    ScreenToClient(list, &client);
    RECT area;
    GetClientRect(list, &area);
    if (!PtInRect(&area, client)) return -1;
    LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    return HIWORD(hit) ? -1 : LOWORD(hit);
}

// From the keyboard: the focused row, the menu under its start.
void OpenForFocusedRow(HWND list) {
    LRESULT item = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    if (item == LB_ERR || item >= SendMessageA(list, LB_GETCOUNT, 0, 0)) return;
    RECT row;
    SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row));
    POINT at = {row.left + ListFontMetrics.tmAveCharWidth, row.bottom};
    ClientToScreen(list, &at);
    OpenAt(list, item, at);
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// The directory the selected row stands for: its own, or the listed directory for the
// "." and total rows. text: its code page text, "?" for a character the code page lacks.
bool SelectedRowPath(TrueText* path, std::string* text) {
    if (Settings.DspExt != DirectoryMode) return false;
    LRESULT item = SendMessageA(MainList, LB_GETCURSEL, 0, 0);
    if (item == LB_ERR) return false;
    LRESULT value = SendMessageA(MainList, LB_GETITEMDATA, item, 0);
    if (value < 0 || static_cast<uint32_t>(value) + 1 > DirTab.count) return false;
    const DirRecord* row = &DirTab.rows[value + 1];
    // Its name reaches another entry (a twin the host lists under the same name): no
    // command acts on that one instead.
    if (DirRowUnreachable(&DirTab, row)) {
        ShowStringMessage(MSG_NOFILE, row->name);
        return false;
    }
    if (!row->name || !TruePathOfRow(&DirTab, row, path)) {
        *path = CurrentTruePath;
        TrimTrueBackslash(path);
    }
    bool lossy = false;
    *text = TextOfTruePath(*path, &lossy);
    return true;
}

}  // namespace

bool RowMenuMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU:
        if (lParam == -1) {
            OpenForFocusedRow(list);
        } else {
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            LRESULT item = RowAt(list, at);
            if (item >= 0) OpenAt(list, item, at);
        }
        return true;
    // The menu key opens the menu when it is let go, and Shift+F10 when it is pressed;
    // taken here, they never reach the platform's own handling as well.
    case WM_KEYDOWN:
        return wParam == VK_APPS;
    case WM_KEYUP:
        if (wParam != VK_APPS) return false;
        OpenForFocusedRow(list);
        return true;
    case WM_SYSKEYDOWN:
        if (wParam != VK_F10 || !ShiftDown()) return false;
        OpenForFocusedRow(list);
        return true;
    }
    return false;
}

HMENU LoadRowMenu() {
    HMENU menu = LoadMenuA(AppInstance, MAKEINTRESOURCEA(IDR_ROWMENU));
    HMENU items = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!items) return menu;
    for (int i = 0, n = GetMenuItemCount(items); i < n; ++i) {
        const UINT id = GetMenuItemID(items, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;   // a separator
        EnableMenuItem(items, id, MF_BYCOMMAND | (CommandOffered(static_cast<int>(id)) ? MF_ENABLED : MF_GRAYED));
    }
    return menu;
}

void OnOpenRow() { OpenRow(); }

void OnRowFiler() {
    TrueText path;
    std::string text;
    if (SelectedRowPath(&path, &text)) LaunchFilerOn(path);
}

void OnCopyRowPath() {
    TrueText path;
    std::string text;
    if (SelectedRowPath(&path, &text)) HandOverTexts(MainWindow, text, path);
}

/*
 * Finds dialogs by #32770, the window class Windows gives its dialog boxes, then reads or presses
 * their child controls. FindDialog searches the calling thread's windows, while WaitUntilShown can
 * see those of other threads and so suits a helper thread.
 */
#include "testing/win32/dialog_windows.h"

namespace {

// Carries the search terms into the enumeration callback and the match back out; window stays null
// when nothing fits.
struct Found {
    const char* title;
    HWND exclude;
    HWND window;
};

BOOL CALLBACK FindByTitle(HWND window, LPARAM param) {
    Found* f = reinterpret_cast<Found*>(param);
    char cls[64] = "", text[256] = "";
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, text, sizeof text);
    if (std::string(cls) == "#32770" && IsWindowVisible(window) && window != f->exclude &&
        (!f->title || std::string(text) == f->title)) {
        f->window = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindDialog(const char* title, HWND exclude) {
    Found f{title, exclude, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindByTitle, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

HWND WaitUntilShown(const char* caption, const std::atomic<bool>& ended) {
    while (!ended) {
        HWND d = FindWindowA("#32770", caption);
        // A dialog exists before it is visible, so a hidden one is looked for again after the
        // sleep.
        if (d && IsWindowVisible(d)) return d;
        Sleep(20);
    }
    return nullptr;
}

void Press(HWND dialog, int id) {
    // Built like a button's own notification: id and BN_CLICKED in wParam, the button's handle in
    // lParam.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string MessageBoxText(HWND box) {
    std::string all;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = "", text[2048] = "";
        GetClassNameA(child, cls, sizeof cls);
        // Window class names ignore case, so "STATIC" has to match as well.
        if (lstrcmpiA(cls, "Static") != 0) continue;
        GetWindowTextA(child, text, sizeof text);
        all += text;
    }
    return all;
}

int DefaultButtonOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = "";
        GetClassNameA(child, cls, sizeof cls);
        // The button type is a number in the low style bits, not a flag, so it is masked out and
        // compared whole.
        if (lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
    }
    return 0;
}

/*
 * Collects system errors as lines in a list box that fills its own top-level window. LogError
 * formats a code into one or two lines, and AddLine appends them with redrawing held off until a
 * timer calls RepaintLines. ErrorWindowProc creates and sizes the box, and notes each move in
 * ErrorWindowRect. The class must be registered before CreateErrorWindow runs; without a list box,
 * lines are dropped.
 */
#include "shell/win32/errorlist.h"
#include "shell/win32/app.h"
#include "shell/error_text.h"
#include "engine/win32/win32_host.h"
#include "engine/path932.h"
#include "res/resource.h"
#include "settings/settings.h"
#include <cstdio>
#include <cstring>
#include <string>

// The error list owns its two windows; app.h declares them for everyone.
HWND ErrorWindow = nullptr;
HWND ErrorListBox = nullptr;
ErrorWindowPlace ErrorWindowRect = {0, 0, 0, 0};

const char ErrorWindowClass[] = "KestrelErrClass";

namespace {

enum { LineSize = 1024, RepaintTimerId = 1, RepaintDelayMs = 100 };

// A shown list box repaints at every line added, which slowed a walk past thousands of
// unreadable directories to a crawl: lines are added with its redrawing off, and one
// repaint follows on a timer.
bool repaintPending = false;

// Clearing the flag first lets the next added line start a new timer, and killing the timer makes
// it fire once per batch. Lines added with redrawing off were never painted, hence the
// invalidation.
void RepaintLines() {
    if (!repaintPending) return;
    repaintPending = false;
    if (ErrorWindow) KillTimer(ErrorWindow, RepaintTimerId);
    if (!ErrorListBox) return;
    SendMessageA(ErrorListBox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ErrorListBox, nullptr, TRUE);
}

// Adds line, cut to the list's line buffer.
void AddLine(const std::string& line) {
    char text[LineSize];
    CopyWholeChars932(text, sizeof text, line.c_str());
    if (!ErrorListBox) return;
    // Redrawing goes off only once the timer runs, or nothing would turn it on again. Further
    // lines do not restart the timer, so a steady stream still repaints about every 100 ms while
    // messages are pumped.
    if (!repaintPending && ErrorWindow && SetTimer(ErrorWindow, RepaintTimerId, RepaintDelayMs, nullptr)) {
        repaintPending = true;
        SendMessageA(ErrorListBox, WM_SETREDRAW, FALSE, 0);
    }
    SendMessageA(ErrorListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Runs inside CreateWindowExA, so ErrorListBox is set before ErrorWindow is.
LRESULT OnCreate(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    ErrorListBox = CreateWindowExA(0, "listbox", "",
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                                       LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                   0, 0, client.right, client.bottom, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ERRORLIST)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)),
                                   nullptr);
    return 0;
}

LRESULT OnSize(LPARAM lParam) {
    if (ErrorListBox) MoveWindow(ErrorListBox, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 1;
}

void OnWindowPosChanged(const WINDOWPOS* place) {
    ErrorWindowRect = {place->x, place->y, place->cx, place->cy};
    UpdateErrorWindowShown();
}

}  // namespace

bool RegisterErrorWindowClass(HINSTANCE instance) {
    WNDCLASSA c = {};
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = ErrorWindowProc;
    c.hInstance = instance;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = ErrorWindowClass;
    return RegisterClassA(&c) != 0;
}

// With Ypos 100, Height 400 and rowHeight 16, the window's top is 501 and its height 80.
HWND CreateErrorWindow(HINSTANCE instance, int rowHeight) {
    ErrorWindowRect = {Settings.Xpos, Settings.Ypos + Settings.Height + 1, Settings.Width, 5 * rowHeight};
    ErrorWindow = CreateWindowExA(0, ErrorWindowClass, "エラー一覧", WS_OVERLAPPED | WS_THICKFRAME,
                                  ErrorWindowRect.left, ErrorWindowRect.top, ErrorWindowRect.width,
                                  ErrorWindowRect.height, nullptr, nullptr, instance, nullptr);
    if (ErrorWindow && Settings.ErrOut) ShowWindow(ErrorWindow, SW_SHOWNA);
    return ErrorWindow;
}

// The move comes back as WM_WINDOWPOSCHANGED, which refreshes ErrorWindowRect; a height the user
// dragged therefore survives, while left and width follow Settings.
void FollowMainWindow() {
    if (!ErrorWindow) return;
    SetWindowPos(ErrorWindow, HWND_TOP, Settings.Xpos, Settings.Ypos + Settings.Height + 1,
                 Settings.Width, ErrorWindowRect.height, SWP_NOACTIVATE);
}

void UpdateErrorWindowShown() {
    if (!ErrorWindow) return;
    // Before the main window exists it counts as not minimised.
    bool show = Settings.ErrOut != 0 && !(MainWindow && IsIconic(MainWindow));
    // Only a change is passed on: showing sends this window's own position messages.
    if (show != (IsWindowVisible(ErrorWindow) != FALSE)) ShowWindow(ErrorWindow, show ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK ErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    // The pending timer is ended while the box still exists; the null handle then turns later
    // calls to AddLine into no-ops.
    case WM_DESTROY:
        RepaintLines();
        if (ErrorListBox) DestroyWindow(ErrorListBox);
        ErrorListBox = nullptr;
        break;
    case WM_TIMER:
        if (wParam == RepaintTimerId) RepaintLines();
        return 0;
    case WM_SIZE: return OnSize(lParam);
    // Must go on to DefWindowProcA, which sends the WM_SIZE that fits the list box.
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam)); break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void LogError(uint32_t code, const char* text) {
    if (code == 0 || code == ERROR_NO_MORE_FILES) return;
    // Taken before formatting and list calls, which may overwrite it.
    DWORD kept = GetLastError();
    char line[LineSize];
    FormatErrorLine(line, sizeof line, code, SystemErrorText(code).c_str());
    AddLine(line);
    if (text) AddLine(std::string("   \"") + text + "\"");
    SetLastError(kept);
}

void LogLastError(const char* text) { LogError(GetLastError(), text); }

// A pending repaint stays pending, and its timer then paints the emptied box.
void ClearErrorList() {
    if (ErrorListBox) SendMessageA(ErrorListBox, LB_RESETCONTENT, 0, 0);
}

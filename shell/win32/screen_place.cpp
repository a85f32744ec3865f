/*
 * Works out where windows may stand, by comparing rectangles with the work area of the nearest
 * monitor. Positions are screen coordinates and may be negative on a second monitor. CenterDialog
 * starts from the place held in Settings and corrects it through KeepOnWorkArea.
 */
#include "shell/win32/screen_place.h"
#include "settings/settings.h"

namespace {

enum { ReachableWidth = 100 };

MONITORINFO MonitorNear(const RECT& place) {
    MONITORINFO info = {};
    // GetMonitorInfoA fails unless the size is filled in first.
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info);
    return info;
}

// The low limit is applied last and so wins: a width of 1000 on an area from 0 to 800 gives high =
// -200, and x = 50 ends at 0.
int Clamp(int value, int low, int high) {
    if (value > high) value = high;
    return value < low ? low : value;
}

}  // namespace

RECT WorkAreaNear(const RECT& place) { return MonitorNear(place).rcWork; }

POINT KeepOnWorkArea(int x, int y, int width, int height) {
    RECT place = {x, y, x + width, y + height};
    RECT work = WorkAreaNear(place);
    POINT kept = {Clamp(x, work.left, work.right - width), Clamp(y, work.top, work.bottom - height)};
    return kept;
}

bool TitleBarReachable(int x, int y, int width) {
    int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    RECT bar = {x, y, x + width, y + caption};
    RECT work = WorkAreaNear(bar);
    RECT shown;
    if (!IntersectRect(&shown, &bar, &work)) return false;
    // A window 60 wide must show all 60 pixels, one 400 wide only 100; at least half the bar's
    // height must show too.
    int wanted = width < ReachableWidth ? width : ReachableWidth;
    return shown.right - shown.left >= wanted && 2 * (shown.bottom - shown.top) >= caption;
}

RECT NormalPlace(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    // The placement is in work-area coordinates: shift by the task bars at the left or top.
    RECT place = placement.rcNormalPosition;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    // With a 40-pixel task bar at the top, a stored top of 10 becomes 50 on the screen.
    OffsetRect(&place, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
    return place;
}

void CenterDialog(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    // The last term is minus half the dialog's width: 100 + 600 / 2 - 200 / 2 = 300.
    int x = Settings.Xpos + static_cast<int>(static_cast<uint32_t>(Settings.Width) / 2) +
            (r.left - r.right) / 2;
    int y = Settings.Ypos + static_cast<int>(static_cast<uint32_t>(Settings.Height) / 2) +
            (r.top - r.bottom) / 2;
    // Over a small window near a screen edge the centre would put the buttons off screen.
    POINT kept = KeepOnWorkArea(x, y, r.right - r.left, r.bottom - r.top);
    SetWindowPos(dialog, HWND_TOP, kept.x, kept.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

// Where windows may stand on the screens: work areas, a reachable title bar, the
// normal place of a minimised or maximised window.
#pragma once
#include <windows.h>

// The work area (the screen without its task bars) of the monitor nearest to place.
RECT WorkAreaNear(const RECT& place);
// (x, y) moved as little as possible so that a window of width by height lies on the
// work area nearest to it; its left and top edges win when it is larger than the area.
POINT KeepOnWorkArea(int x, int y, int width, int height);
// True when enough of the title bar of a window at (x, y), width wide, lies on a work
// area to be dragged with the mouse.
bool TitleBarReachable(int x, int y, int width);
// The window's restored place in screen coordinates, whatever its state.
RECT NormalPlace(HWND window);
// Centres dialog over the main window's remembered place, kept on the work area.
void CenterDialog(HWND dialog);

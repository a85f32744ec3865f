// The main window's toolbar: 18 entries over the button strip, with tooltips.
#pragma once
#include <windows.h>

HWND CreateMainToolbar(HWND owner);

// The main window's toolbar: 20 entries over the button strip, with tooltips.
#pragma once
#include <windows.h>

HWND CreateMainToolbar(HWND owner);

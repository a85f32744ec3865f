/*
 * Holds the window handles, metrics and flags the commands share, and shows a warning built from a
 * string-table text and an optional detail.
 */
#include "shell/win32/app.h"
#include "res/resource.h"
#include <cstring>

HINSTANCE AppInstance;
HWND MainWindow;
HWND MainList;
HWND StatusBar;
HWND ToolBar;
HWND HeaderBar;
HFONT ListFont;
int RowHeight;
char HelpPath[1024];
char GuidePath[1024];
bool ScanRunning;
bool StoppableRunning;
TEXTMETRICA ListFontMetrics;
int HeaderTop;
int ListTop;
int StatusHeight;
bool PreviousInstance;

void ShowStringMessage(int id, const char* detail) {
    char text[2048];
    if (LoadStringA(AppInstance, id, text, sizeof text) <= 0) {
        lstrcpyA(text, "ストリングリソースロードエラーです");
    } else if (detail) {
        size_t length = std::strlen(text);
        // A 100-byte message leaves 2048 - 100 - 1 = 1947 bytes: two blanks and at most 1945 of
        // detail, the terminator already counted.
        size_t room = sizeof text - length - 1;
        if (room > 2) {
            std::strcat(text, "  ");
            std::strncat(text, detail, room - 2);
        }
    }
    MessageBoxA(MainWindow, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

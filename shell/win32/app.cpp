#include "shell/win32/app.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/win32/screen_place.h"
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
        size_t room = sizeof text - length - 1;
        if (room > 2) {
            std::strcat(text, "  ");
            std::strncat(text, detail, room - 2);
        }
    }
    MessageBoxA(MainWindow, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

void CenterDialog(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    int x = Settings.Xpos + static_cast<int>(static_cast<uint32_t>(Settings.Width) / 2) +
            (r.left - r.right) / 2;
    int y = Settings.Ypos + static_cast<int>(static_cast<uint32_t>(Settings.Height) / 2) +
            (r.top - r.bottom) / 2;
    // Over a small window near a screen edge the centre would put the buttons off screen.
    POINT kept = KeepOnWorkArea(x, y, r.right - r.left, r.bottom - r.top);
    SetWindowPos(dialog, HWND_TOP, kept.x, kept.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

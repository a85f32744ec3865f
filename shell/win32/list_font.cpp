#include "shell/win32/list_font.h"
#include "shell/win32/app.h"
#include "settings/settings.h"

bool CreateListFont() {
    ListFont = CreateFontIndirectA(reinterpret_cast<const LOGFONTA*>(&Settings.Font));
    return ListFont != nullptr;
}

bool ReplaceListFont() {
    if (ListFont) DeleteObject(ListFont);
    return CreateListFont();
}

void UpdateFontMetrics() {
    HDC dc = GetDC(MainWindow);
    HGDIOBJ old = SelectObject(dc, ListFont);
    GetTextMetricsA(dc, &ListFontMetrics);
    SelectObject(dc, old);
    ReleaseDC(MainWindow, dc);
    RowHeight = ListFontMetrics.tmHeight;
    RECT r;
    GetWindowRect(ToolBar, &r);
    HeaderTop = r.bottom - r.top - 2;
    ListTop = HeaderTop + 20;
    GetWindowRect(StatusBar, &r);
    StatusHeight = r.bottom - r.top;
}

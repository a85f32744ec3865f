#include "testing/win32/pictures.h"

std::string ArtifactPath(const std::string& file) {
    char dir[1024];
    DWORD n = GetEnvironmentVariableA("KESTREL_ARTIFACTS", dir, sizeof dir);
    std::string path;
    if (n > 0 && n < sizeof dir) {
        path = dir;
    } else {
        // The source tree's artifacts folder; under Wine, Z: is the Linux root.
        std::string source = __FILE__;
        size_t at = source.find("/testing/win32/");
        std::string root = at == std::string::npos ? std::string(".") : source.substr(0, at);
        path = (!root.empty() && root[0] == '/') ? "Z:" + root : root;
        for (char& c : path)
            if (c == '/') c = '\\';
        path += "\\artifacts";
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return path + "\\" + file;
}

namespace {

BOOL CALLBACK ChildHasPendingPaint(HWND child, LPARAM pending) {
    if (GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(pending) = true;
    return TRUE;
}

bool HasPendingPaint(HWND window) {
    bool pending = GetUpdateRect(window, nullptr, FALSE) != 0;
    EnumChildWindows(window, ChildHasPendingPaint, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// The window's thread paints in its own time when it belongs to another process: wait
// (at most five seconds) until no part is left to paint and a message sent afterwards
// has come back, which it can only once it has finished painting, then give the display
// a moment to show what was drawn.
void WaitForPaints(HWND window) {
    DWORD start = GetTickCount();
    while (HasPendingPaint(window) && GetTickCount() - start < 5000) Sleep(20);
    DWORD_PTR ignored;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) Sleep(200);
}

}  // namespace

bool SaveWindowPicture(HWND window, const std::string& file) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WaitForPaints(window);
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + stride * h;
    HANDLE out = CreateFileA(ArtifactPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool ok = out != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD written;
        WriteFile(out, &header, sizeof header, &written, nullptr);
        WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
        WriteFile(out, bits, stride * h, &written, nullptr);
        CloseHandle(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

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

bool SaveWindowPicture(HWND window, const std::string& file) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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

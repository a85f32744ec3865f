// Drives the real modal dialogs from a thread timer: each tick runs the next
// step of a script inside the dialog's own message loop.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include "testing/win32/dialog_windows.h"
#include <functional>
#include <string>
#include <vector>

// A step returns true when done; false to be tried again at the next tick
// (waiting for a window to appear).
using DialogStep = std::function<bool()>;

struct DialogRun {
    INT_PTR result = -2;
    bool finished = false;   // every step ran before the dialog ended
};

namespace dialog_driver {

struct Script {
    std::vector<DialogStep> steps;
    size_t next = 0;
    DWORD stepBegun = 0;   // when the current step was first tried
    bool running = false;
};

inline Script*& Current() {
    static Script* s = nullptr;
    return s;
}

// Ends whatever dialogs are still open, so a broken script cannot hang the test.
inline void CloseEverything() {
    for (int i = 0; i < 5; ++i) {
        HWND window = FindDialog(nullptr);
        if (!window) return;
        EndDialog(window, -99);
        ShowWindow(window, SW_HIDE);
    }
}

inline void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* s = Current();
    if (!s || s->running) return;
    s->running = true;
    if (s->next < s->steps.size() && s->steps[s->next]()) {
        ++s->next;
        s->stepBegun = GetTickCount();
    } else if (GetTickCount() - s->stepBegun > 30000) {   // generous: windows come late under load
        ADD_FAILURE() << "dialog step " << s->next << " never completed";
        s->next = s->steps.size() + 1;
        CloseEverything();
    }
    s->running = false;
}

}  // namespace dialog_driver

// Runs open (which shows a modal dialog) while the steps act on it.
inline DialogRun RunDialog(const std::function<INT_PTR()>& open, std::vector<DialogStep> steps) {
    dialog_driver::Script script;
    script.steps = std::move(steps);
    script.stepBegun = GetTickCount();
    dialog_driver::Current() = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, dialog_driver::Tick);
    DialogRun run;
    run.result = open();
    KillTimer(nullptr, timer);
    dialog_driver::Current() = nullptr;
    run.finished = script.next == script.steps.size();
    return run;
}

// Where the tests leave pictures for people to look at: artifacts/ beside the sources.
inline std::string ArtifactsPath(const std::string& file) {
    std::string source = __FILE__;
    size_t at = source.find("/settings/tests/");
    std::string root = at == std::string::npos ? std::string(".") : source.substr(0, at);
    std::string path = (!root.empty() && root[0] == '/') ? "Z:" + root : root;
    for (char& c : path)
        if (c == '/') c = '\\';
    path += "\\artifacts";
    CreateDirectoryA(path.c_str(), nullptr);
    return path + "\\" + file;
}

// Copies the window's place on the screen into a 24-bit BMP file.
inline bool SaveWindowPicture(HWND window, const std::string& file) {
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
    HANDLE out = CreateFileA(ArtifactsPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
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

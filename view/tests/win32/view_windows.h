// Real windows, the list font and a memory bitmap for the drawing and column tests.
#pragma once
#include "view/tests/view_fixture.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <string>
#include <vector>

// The default Font setting: "ＭＳ Ｐゴシック,-19 0 0 0 400 0 0 0 128 3 2 1 50".
inline HFONT CreateDefaultListFont() {
    LOGFONTA font = {};
    // A negative height asks for characters 19 units high without the internal leading; a positive
    // one would count the whole cell.
    font.lfHeight = -19;
    font.lfWeight = 400;
    font.lfCharSet = 128;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 50;
    lstrcpyA(font.lfFaceName, "ＭＳ Ｐゴシック");
    return CreateFontIndirectA(&font);
}

// A 32-bit top-down DIB section selected into a memory DC, filled grey so that
// what the drawing leaves untouched shows.
struct Canvas {
    // Width and height must be positive. The object owns the DC and the bitmap until its
    // destructor runs.
    Canvas(int width, int height) : width(width), height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        previous = SelectObject(dc, bitmap);
        Fill(0x808080);
    }
    ~Canvas() {
        // A bitmap cannot be deleted while a DC holds it, so the DC's original bitmap is selected
        // back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Fill(uint32_t rgb) {
        // GDI may batch its calls; the flush completes them, so that earlier drawing cannot land
        // on top of this direct write.
        GdiFlush();
        for (int i = 0; i < width * height; ++i) bits[i] = rgb;
    }
    // 0xRRGGBB of a pixel.
    uint32_t At(int x, int y) const {
        GdiFlush();
        // Rows of 32-bit pixels have no padding, so the stride is width: in a canvas 100 wide, x =
        // 3, y = 2 is element 203. The mask drops the unused top byte, which drawing may change.
        return bits[y * width + x] & 0xFFFFFF;
    }
    // The copied values keep the top byte that At masks off.
    std::vector<uint32_t> Snapshot() const {
        GdiFlush();
        return std::vector<uint32_t>(bits, bits + width * height);
    }
    bool SaveBmp(const std::string& path) const {
        GdiFlush();
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER head = {};
        head.biSize = sizeof head;
        head.biWidth = width;
        head.biHeight = -height;
        head.biPlanes = 1;
        head.biBitCount = 32;
        head.biCompression = BI_RGB;
        DWORD size = static_cast<DWORD>(width * height * 4);
        file.bfType = 0x4D42;
        // The headers take 14 + 40 = 54 bytes; a 10 by 10 canvas adds 400 bytes of pixels, giving
        // a file size of 454.
        file.bfOffBits = sizeof file + sizeof head;
        file.bfSize = file.bfOffBits + size;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // The first failed write ends the chain, and the handle is closed either way.
        bool ok = WriteFile(h, &file, sizeof file, &written, nullptr) &&
                  WriteFile(h, &head, sizeof head, &written, nullptr) &&
                  WriteFile(h, bits, size, &written, nullptr) && written == size;
        CloseHandle(h);
        return ok;
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    uint32_t* bits = nullptr;
};


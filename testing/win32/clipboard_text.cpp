/*
 * Reads and replaces text on the real clipboard. Each function opens it, works on a locked global
 * block and closes it again, because no other window can open the clipboard in between.
 */
#include "testing/win32/clipboard_text.h"
#include <cstring>

ClipboardText ReadClipboard(HWND window) {
    ClipboardText result;
    if (!OpenClipboard(window)) return result;
    result.opened = true;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block != nullptr) {
        result.present = true;
        result.blockSize = GlobalSize(block);
        const char* text = static_cast<const char*>(GlobalLock(block));
        if (text != nullptr) {
            // Copies the whole block by its size, not up to the terminator, so a test can check
            // every byte. GlobalSize may be larger than the size asked for.
            result.bytes.assign(text, result.blockSize);
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return result;
}

std::u16string ReadClipboardUnicode(HWND window) {
    std::u16string text;
    if (!OpenClipboard(window)) return text;
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    const char16_t* units = block ? static_cast<const char16_t*>(GlobalLock(block)) : nullptr;
    if (units) {
        text = units;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

bool PutClipboardText(HWND window, const char* text) {
    if (!OpenClipboard(window)) return false;
    EmptyClipboard();
    size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    bool put = false;
    if (block) {
        std::memcpy(GlobalLock(block), text, n);
        GlobalUnlock(block);
        put = SetClipboardData(CF_TEXT, block) != nullptr;
        // After a successful SetClipboardData the system owns the block, so it is freed here just
        // on failure.
        if (!put) GlobalFree(block);
    }
    CloseClipboard();
    return put;
}

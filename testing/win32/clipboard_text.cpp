#include "testing/win32/clipboard_text.h"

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
            result.bytes.assign(text, result.blockSize);
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return result;
}

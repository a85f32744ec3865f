// What a Windows test puts on and reads back from the real clipboard.
#pragma once
#include <windows.h>
#include <string>

// The CF_TEXT block: whether there is one, its bytes (terminator included) and its size.
struct ClipboardText {
    bool opened = false;
    bool present = false;
    std::string bytes;
    SIZE_T blockSize = 0;
};

ClipboardText ReadClipboard(HWND window);
// The CF_UNICODETEXT block's text up to its terminator; "" when there is none.
std::u16string ReadClipboardUnicode(HWND window);

// Leaves text (and its terminator) as the clipboard's CF_TEXT, as another program would.
bool PutClipboardText(HWND window, const char* text);

#include "reports/win32/clipboard.h"
#include "engine/host.h"
#include "res/resource.h"
#include <cstring>
#include <initializer_list>

namespace {

// A movable block above this cannot be had on a 32-bit system anyway.
const uint64_t LargestReport = 0x7FFFFFFE;

const char ClipboardRefused[] = "クリップボードにコピー出来ませんでした";

// Message 11; the tree report names the step that failed.
void ShowNoMemory(ReportKind kind, const char* step) {
    Window->ShowStringMessage(MSG_NOMEMORY, kind == TreeReport ? step : nullptr);
}

struct ClipboardBlock {
    UINT format;
    HGLOBAL block;
};

// Hands every block to the clipboard, which owns each once it has taken it; the rest are
// freed. False, said to the user, when the clipboard refused.
bool PutOnClipboard(HWND window, std::initializer_list<ClipboardBlock> blocks) {
    bool put = OpenClipboard(window) && EmptyClipboard();
    for (const ClipboardBlock& b : blocks) {
        if (put && SetClipboardData(b.format, b.block) != nullptr) continue;
        put = false;
        GlobalFree(b.block);
    }
    CloseClipboard();
    if (!put) MessageBoxA(window, ClipboardRefused, nullptr, MB_ICONEXCLAMATION | MB_OK);
    return put;
}

// A movable block holding size bytes of data; null when memory ran out.
HGLOBAL BlockOf(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* into = block ? GlobalLock(block) : nullptr;
    if (!into) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    std::memcpy(into, data, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace

int HandOverReportText(HWND window, const std::string& text) {
    HGLOBAL block = BlockOf(text.c_str(), text.size() + 1);
    if (!block) {
        Window->ShowStringMessage(MSG_NOMEMORY, nullptr);
        return -1;
    }
    return PutOnClipboard(window, {{CF_TEXT, block}}) ? 0 : -1;
}

int HandOverReport(HWND window, ReportKind kind) {
    const uint64_t length = MeasureReport(kind);
    if (length == 0) return 0;
    if (length > LargestReport) {
        ShowNoMemory(kind, "GlobalAlloc()");
        return -1;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(length + 1));
    if (block == nullptr) {
        ShowNoMemory(kind, "GlobalAlloc()");
        return -1;
    }
    char* text = static_cast<char*>(GlobalLock(block));
    if (text == nullptr) {
        GlobalFree(block);
        ShowNoMemory(kind, "GlobalLock()");
        return -1;
    }
    const int written = WriteReport(kind, text, length + 1);
    GlobalUnlock(block);
    if (written != 0) {
        GlobalFree(block);
        Window->ShowStringMessage(MSG_NOMEMORY, nullptr);
        return -1;
    }
    return PutOnClipboard(window, {{CF_TEXT, block}}) ? 0 : -1;
}

bool HandOverTexts(HWND window, const std::string& text, const std::u16string& wide) {
    HGLOBAL narrow = BlockOf(text.c_str(), text.size() + 1);
    HGLOBAL unicode = BlockOf(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    if (!narrow || !unicode) {
        if (narrow) GlobalFree(narrow);
        if (unicode) GlobalFree(unicode);
        Window->ShowStringMessage(MSG_NOMEMORY, nullptr);
        return false;
    }
    return PutOnClipboard(window, {{CF_UNICODETEXT, unicode}, {CF_TEXT, narrow}});
}

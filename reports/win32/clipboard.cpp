#include "reports/win32/clipboard.h"
#include "engine/host.h"
#include "res/resource.h"

namespace {

// A movable block above this cannot be had on a 32-bit system anyway.
const uint64_t LargestReport = 0x7FFFFFFE;

const char ClipboardRefused[] = "クリップボードにコピー出来ませんでした";

// Message 11; the tree report names the step that failed.
void ShowNoMemory(ReportKind kind, const char* step) {
    Window->ShowStringMessage(MSG_NOMEMORY, kind == TreeReport ? step : nullptr);
}

}  // namespace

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
    if (!OpenClipboard(window)) {
        GlobalFree(block);
        MessageBoxA(window, ClipboardRefused, nullptr, MB_ICONEXCLAMATION | MB_OK);
        return -1;
    }
    // Once SetClipboardData has taken the block, the clipboard owns it.
    if (!EmptyClipboard() || SetClipboardData(CF_TEXT, block) == nullptr) {
        CloseClipboard();
        GlobalFree(block);
        MessageBoxA(window, ClipboardRefused, nullptr, MB_ICONEXCLAMATION | MB_OK);
        return -1;
    }
    CloseClipboard();
    return 0;
}

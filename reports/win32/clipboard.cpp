#include "reports/win32/clipboard.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/commands.h"
#include "shell/win32/levels.h"
#include "view/row_text.h"
#include "view/win32/list_fill.h"
#include <cstring>

namespace {

// A movable block above this cannot be had on a 32-bit system anyway.
const uint64_t LargestReport = 0x7FFFFFFE;

const char ClipboardRefused[] = "クリップボードにコピー出来ませんでした";

// An all-directories report is re-sorting the table and draining messages.
bool ReportRunning = false;

// Message 11; the tree report names the step that failed.
void ShowNoMemory(ReportKind kind, const char* step) {
    ShowStringMessage(MSG_NOMEMORY, kind == TreeReport ? step : nullptr);
}

// The table must not be re-sorted under a scan or a report that is draining messages.
bool ReportsMayRun() { return !ScanRunning && !ReportRunning; }

// Orders the table for the report and shows its top level, as the report will read it.
void PrepareAllDirectories(HWND mainWindow, ReportKind kind) {
    EnableWindow(mainWindow, FALSE);
    SendMessageA(MainList, WM_SETREDRAW, FALSE, 0);
    CurrentLevel = 1;
    UpdateErrorDisplayCheck();
    SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
    CurrentPathToScanRoot();
    SetCommandState(true);
    SortDirTable(ReportSortRequest(kind));
    SetCommandState(false);
    OpenIcon(mainWindow);
    FillListTopLevel(MainList);
    SendMessageA(MainList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(MainList, nullptr, FALSE);
    SetWindowTextA(mainWindow, CurrentPath);
}

void CopyAllDirectories(HWND mainWindow, ReportKind kind) {
    // Without a finished scan there is nothing to re-sort: an aborted table must not be
    // listed, and ScanRoot may still be empty.
    if (!HasFinishedScan()) {
        HandOverReport(mainWindow, kind);
        return;
    }
    ReportRunning = true;
    PrepareAllDirectories(mainWindow, kind);
    HandOverReport(mainWindow, kind);
    ResortAndRedisplay();
    EnableWindow(mainWindow, TRUE);
    ReportRunning = false;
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
        ShowStringMessage(MSG_NOMEMORY, nullptr);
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

void CopyFullPathReport(HWND mainWindow) {
    if (!ReportsMayRun()) return;
    if (!DirectoryModeShown()) {
        HandOverReport(mainWindow, FullPathReport);
        return;
    }
    CopyAllDirectories(mainWindow, FullPathReport);
}

void CopyTreeReport(HWND mainWindow) {
    if (!ReportsMayRun()) return;
    if (!DirectoryModeShown()) {
        ShowStringMessage(MSG_DIRMODEFIRST, nullptr);
        return;
    }
    CopyAllDirectories(mainWindow, TreeReport);
}

void CopyLevelReport(HWND mainWindow) {
    if (!ReportsMayRun()) return;
    HandOverReport(mainWindow, LevelReport);
}

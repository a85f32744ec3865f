#include "shell/win32/host_shell.h"
#include "shell/win32/app.h"
#include "shell/win32/errorlist.h"
#include "engine/file_system.h"
#include "engine/scan.h"
#include "engine/win32/win32_host.h"
#include "engine/state.h"
#include "view/progress_line.h"
#include <commctrl.h>
#include <mmsystem.h>

RunPlatform ShellRun;

namespace {

MessagePump shellPump;
bool (*platformDrain)();
ScanProgress progress;
bool progressOn = false;
unsigned statusColumns = 80;   // how many single-byte characters part 0 shows

void StatusText(const char* text) {
    SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

// The status bar's width in average characters of its font.
unsigned StatusColumns() {
    RECT client = {0, 0, 0, 0};
    GetClientRect(StatusBar, &client);
    HDC dc = GetDC(StatusBar);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(StatusBar, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    metrics.tmAveCharWidth = 0;
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(StatusBar, dc);
    return metrics.tmAveCharWidth > 0 ? static_cast<unsigned>(client.right / metrics.tmAveCharWidth) : 80;
}

void ShowProgress() {
    if (!progressOn || !ProgressLineDue(&progress, Pump->TickCount())) return;
    char line[PathBufferSize + 200];
    FormatScanProgress(progress, statusColumns, line, sizeof line);
    StatusText(line);
}

// A run's status text: beside the counts while a scan runs, as it is otherwise.
void RunStatus(const char* text) {
    if (!progressOn) {
        StatusText(text);
        return;
    }
    TakeStatusText(&progress, text);
    ShowProgress();
}

// A directory of many entries is walked between two status texts: the drains go on.
bool Drain() {
    ShowProgress();
    return platformDrain();
}

void ListRedraw(bool on) { SendMessageA(MainList, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
void InvalidateList() { InvalidateRect(MainList, nullptr, FALSE); }
void FocusList() { SetFocus(MainList); }
// Despite its name, CloseWindow minimises the window and does not destroy it.
void MinimiseMain() { CloseWindow(MainWindow); }
bool IsMainMinimised() { return IsIconic(MainWindow) != 0; }
void RestoreMain() { OpenIcon(MainWindow); }
// The timer ends the wait that follows, so the next flash comes without spinning.
void FlashMain() {
    FlashWindow(MainWindow, FALSE);
    SetTimer(MainWindow, FlashTimerId, FlashIntervalMs, nullptr);
}
// SND_ASYNC returns at once, so the caller does not wait for the sound to end.
void PlayWave(const char* path) { sndPlaySoundA(path, SND_ASYNC); }
void Beep() { MessageBeep(0); }
void DestroyMain() { DestroyWindow(MainWindow); }

const WindowSteps mainWindow = {StatusText, ListRedraw,  InvalidateList, FocusList, MinimiseMain,      IsMainMinimised,
                                RestoreMain, FlashMain, PlayWave,       Beep,      ShowStringMessage, DestroyMain};
const RunObserver statusAndErrors = {RunStatus, LogError, ClearErrorList};

}  // namespace

void InstallShellHost() {
    InstallWin32Host();
    Window = &mainWindow;
    ShellRun = {Fs, &statusAndErrors};
    shellPump = *Pump;
    platformDrain = shellPump.DrainMessages;
    shellPump.DrainMessages = Drain;
    Pump = &shellPump;
}

void ScanProgressBegins(const char* root) {
    StartScanProgress(&progress, root);
    statusColumns = StatusColumns();
    progressOn = true;
}

void ScanProgressEnds() { progressOn = false; }

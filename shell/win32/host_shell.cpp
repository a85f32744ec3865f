#include "shell/win32/host_shell.h"
#include "shell/win32/app.h"
#include "shell/win32/errorlist.h"
#include "engine/file_system.h"
#include "engine/scan.h"
#include "engine/win32/win32_host.h"
#include <commctrl.h>
#include <mmsystem.h>

RunPlatform ShellRun;

namespace {

void StatusText(const char* text) {
    SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

void ListRedraw(bool on) { SendMessageA(MainList, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
void InvalidateList() { InvalidateRect(MainList, nullptr, FALSE); }
void FocusList() { SetFocus(MainList); }
void MinimiseMain() { CloseWindow(MainWindow); }
bool IsMainMinimised() { return IsIconic(MainWindow) != 0; }
void RestoreMain() { OpenIcon(MainWindow); }
// The timer ends the wait that follows, so the next flash comes without spinning.
void FlashMain() {
    FlashWindow(MainWindow, FALSE);
    SetTimer(MainWindow, FlashTimerId, FlashIntervalMs, nullptr);
}
void PlayWave(const char* path) { sndPlaySoundA(path, SND_ASYNC); }
void Beep() { MessageBeep(0); }
void DestroyMain() { DestroyWindow(MainWindow); }

const WindowSteps mainWindow = {StatusText, ListRedraw,  InvalidateList, FocusList, MinimiseMain,      IsMainMinimised,
                                RestoreMain, FlashMain, PlayWave,       Beep,      ShowStringMessage, DestroyMain};
const RunObserver statusAndErrors = {StatusText, LogError, ClearErrorList};

}  // namespace

void InstallShellHost() {
    InstallWin32Host();
    Window = &mainWindow;
    ShellRun = {Fs, &statusAndErrors};
}

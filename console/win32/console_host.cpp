#include "console/win32/console_host.h"
#include "view/progress_line.h"
#include "engine/file_system.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/win32/win32_host.h"
#include "shell/error_text.h"
#include <windows.h>
#undef CharUpper
#include <cstring>
#include <string>

namespace {

MessagePump consolePump;
WindowSteps consoleWindow;
uint32_t loggedErrors = 0;
ScanProgress progress;
size_t shownLength = 0;     // bytes of the progress line on the console now
bool progressOn = false;      // standard error is a console and the scan runs
int interruptedCode = 0;      // the exit code of a run ended by a second Ctrl+C

HANDLE ErrorHandle() { return GetStdHandle(STD_ERROR_HANDLE); }

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// Writes without taking memory for what fits a line: the message that memory ran out
// must still get through.
void WriteRaw(const char* text, size_t n) {
    HANDLE handle = ErrorHandle();
    if (IsConsole(handle)) {
        int units = MultiByteToWideChar(932, 0, text, static_cast<int>(n), nullptr, 0);
        if (units <= 0) return;
        wchar_t line[4096];
        std::wstring longer;
        wchar_t* wide = line;
        if (static_cast<size_t>(units) > sizeof line / sizeof line[0]) {
            longer.assign(static_cast<size_t>(units), L'\0');
            wide = &longer[0];
        }
        MultiByteToWideChar(932, 0, text, static_cast<int>(n), wide, units);
        DWORD written = 0;
        WriteConsoleW(handle, wide, static_cast<DWORD>(units), &written, nullptr);
    } else {
        DWORD written = 0;
        WriteFile(handle, text, static_cast<DWORD>(n), &written, nullptr);
    }
}

unsigned ConsoleWidth(HANDLE handle) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle, &info)) return 80;
    int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 1 ? static_cast<unsigned>(width) : 80;
}

void ShowProgress() {
    if (!progressOn || !ProgressLineDue(&progress, GetTickCount())) return;
    char line[PathBufferSize + 200];
    FormatScanProgress(progress, ConsoleWidth(ErrorHandle()), line, sizeof line);
    std::string text = "\r";
    text += line;
    const size_t length = std::strlen(line);
    if (length < shownLength) text.append(shownLength - length, ' ');
    shownLength = length;
    WriteRaw(text.data(), text.size());
}

void StatusText(const char* text) {
    TakeStatusText(&progress, text);
    ShowProgress();
}

bool NoMessages() {
    ShowProgress();
    return false;
}

void LogError(uint32_t code, const char* text) {
    if (code == 0 || code == ERROR_NO_MORE_FILES) return;
    ++loggedErrors;
    char line[200];
    FormatErrorLine(line, sizeof line, code, SystemErrorText(code).c_str());
    std::string lines = line;
    lines += "\r\n";
    if (text) lines += std::string("   \"") + text + "\"\r\n";
    WriteError(lines.c_str());
}

void ShowMessage(int id, const char* detail) {
    char line[2048 + PathBufferSize + 8];
    if (LoadStringA(GetModuleHandleA(nullptr), id, line, 2048) <= 0) lstrcpyA(line, "ストリングリソースロードエラーです");
    if (detail) {
        lstrcatA(line, "  ");
        CopyWholeChars932(line + lstrlenA(line), PathBufferSize, detail);
    }
    lstrcatA(line, "\r\n");
    WriteError(line);
}

// The first Ctrl+C stops the walk; the run then ends as soon as it can. A second one, or
// the console's closing, ends it at once: a call that does not return (a share that
// stopped answering) must not keep it.
BOOL WINAPI OnBreak(DWORD event) {
    if (event == CTRL_CLOSE_EVENT) EndProcessAtOnce(interruptedCode);
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (AbortFlag) EndProcessAtOnce(interruptedCode);
    AbortFlag = true;
    return TRUE;
}

void NoClearing() {}

const RunObserver progressAndErrors = {StatusText, LogError, NoClearing};

}  // namespace

void SetWalkRoot(const char* root) { StartScanProgress(&progress, root); }

void InstallConsoleHost() {
    InstallWin32Host();
    consolePump = Win32Pump();
    consolePump.DrainMessages = NoMessages;
    Pump = &consolePump;
    consoleWindow = NoWindowSteps();
    consoleWindow.ShowStringMessage = ShowMessage;
    Window = &consoleWindow;
    StartScanProgress(&progress, "");
    loggedErrors = 0;
    progressOn = IsConsole(ErrorHandle());
}

RunPlatform ConsoleRun() { return {Fs, &progressAndErrors}; }

uint32_t LoggedErrors() { return loggedErrors; }

void ClearProgressLine() {
    if (shownLength == 0) return;
    // No longer than the progress line's buffer.
    char text[PathBufferSize + 200 + 2];
    size_t n = shownLength < sizeof text - 2 ? shownLength : sizeof text - 2;
    text[0] = '\r';
    std::memset(text + 1, ' ', n);
    text[n + 1] = '\r';
    shownLength = 0;
    WriteRaw(text, n + 2);
}

// After this ShowProgress returns at once, until InstallConsoleHost turns progress on again.
void EndProgress() {
    ClearProgressLine();
    progressOn = false;
}

void WriteError(const char* text, size_t n) {
    ClearProgressLine();
    WriteRaw(text, n);
}

void WriteError(const char* text) { WriteError(text, std::strlen(text)); }

void CatchConsoleBreak(int interrupted) {
    interruptedCode = interrupted;
    SetConsoleCtrlHandler(OnBreak, TRUE);
}

/*
 * Fills the engine's tables of platform calls with thin wrappers over Win32 functions, and gives
 * the program its ways of ending. Each accessor hands out a function-local static, built at its
 * first call, and InstallWin32Host points the globals Pump, Drives, Locale, Window and Fs at them,
 * so it has to run before code that goes through those pointers. DebugObserver is not installed
 * there. The windowless steps either do nothing or write a line to the debugger.
 */
#include "engine/win32/win32_host.h"
#include "engine/win32/win32_file_system.h"
#include "engine/walk_crew.h"
#include <windows.h>
// windows.h maps CharUpper to CharUpperA, which would rename the table's member.
#undef CharUpper
#include <cstdio>
#include <string>

namespace {

// The result leaves out the closing null when the path fits but counts it when it does not:
// C:\Temp gives 7 for a buffer of 8, and 8 for a buffer of 7. A result of size or more therefore
// means that buffer holds no path.
uint32_t Win32CurrentDirectory(char* buffer, uint32_t size) { return GetCurrentDirectoryA(size, buffer); }
void Win32CharUpper(char* text) { CharUpperA(text); }
int Win32CompareNoCase(const char* a, const char* b) { return lstrcmpiA(a, b); }
// lstrcmpiA compares in the user's locale with case ignored: its sort key under the same flags.
uint32_t Win32NoCaseKey(const char* text, char* key, uint32_t size) {
    // With a size of 0 the call writes nothing and returns the bytes needed; a key buffer that is
    // too small gives 0.
    int n = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, text, -1, key, static_cast<int>(size));
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

bool Win32DiskFreeSpace(const char* root, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                        uint32_t* freeClusters, uint32_t* totalClusters) {
    DWORD spc = 0, bps = 0, fc = 0, tc = 0;
    // On failure the caller's four values stay as they were.
    if (!GetDiskFreeSpaceA(root, &spc, &bps, &fc, &tc)) return false;
    *sectorsPerCluster = spc;
    *bytesPerSector = bps;
    *freeClusters = fc;
    *totalClusters = tc;
    return true;
}

bool Win32VolumeLabel(const char* root, char* label, uint32_t size) {
    return GetVolumeInformationA(root, label, size, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

bool Win32DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken WM_QUIT off the queue, so this result is what tells the
        // caller of it; messages behind it stay queued.
        if (msg.message == WM_QUIT) return true;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return false;
}

void Win32WaitMessage() { WaitMessage(); }
uint32_t Win32TickCount() { return GetTickCount(); }

// Without the error-list window the lines go to the debugger.
void DebugLogError(uint32_t code, const char* text) {
    if (code == 0 || code == ERROR_NO_MORE_FILES) return;
    char line[1100];
    std::snprintf(line, sizeof line, "error %lu: %s\n", static_cast<unsigned long>(code), text);
    OutputDebugStringA(line);
}

void DebugShowStringMessage(int id, const char* detail) {
    char line[1100];
    std::snprintf(line, sizeof line, "message %d  %s\n", id, detail ? detail : "");
    OutputDebugStringA(line);
}

void NoText(const char*) {}
void NoStep() {}
void NoRedraw(bool) {}
bool NeverMinimised() { return false; }

}  // namespace

const MessagePump& Win32Pump() {
    static const MessagePump pump = {Win32DrainMessages, Win32WaitMessage, Win32TickCount};
    return pump;
}

const DriveQueries& Win32Drives() {
    static const DriveQueries drives = {Win32CurrentDirectory, Win32DiskFreeSpace, Win32VolumeLabel};
    return drives;
}

const LocaleRules& Win32Locale() {
    static const LocaleRules locale = {Win32CharUpper, Win32CompareNoCase, Win32NoCaseKey};
    return locale;
}

const WindowSteps& NoWindowSteps() {
    static const WindowSteps steps = {NoText, NoRedraw,       NoStep, NoStep, NoStep,
                                      NeverMinimised, NoStep, NoStep, NoText, NoStep,
                                      DebugShowStringMessage, NoStep};
    return steps;
}

const RunObserver& DebugObserver() {
    static const RunObserver observer = {NoText, DebugLogError, NoStep};
    return observer;
}

const FsOps& Win32Files() {
    static const FsOps files = Win32FileSystem();
    return files;
}

void InstallWin32Host() {
    Pump = &Win32Pump();
    Drives = &Win32Drives();
    Locale = &Win32Locale();
    Window = &NoWindowSteps();
    Fs = &Win32Files();
}

int ExitPastStoppedWalks(int code) {
    if (StoppedWalksOutlastExit()) EndProcessAtOnce(code);
    return code;
}

void EndProcessAtOnce(int code) {
    // Not ExitProcess: the libraries' detach would run beside a thread it had cut off in
    // the middle of a call.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    // Reached only if TerminateProcess fails; it also keeps the promise of [[noreturn]].
    ExitProcess(static_cast<UINT>(code));
}

std::string SystemErrorText(uint32_t code) {
    char text[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    // n leaves out the closing null and is 0 on failure, so an unknown code, or a text too long
    // for the buffer, yields an empty string.
    std::string message(text, n < sizeof text ? n : 0);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

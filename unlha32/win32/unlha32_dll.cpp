// The archiver library's four entry points (stdcall, names undecorated by the .def file).
#include <windows.h>

#include "engine/path932.h"
#include "unlha32/command_line.h"
#include "unlha32/lzh_writer.h"
#include "unlha32/win32/win32_fs.h"

namespace {

LONG running = 0;
BOOL cursorMode = FALSE;
BOOL backGroundMode = FALSE;
// Held while a request runs, so that other processes see the library busy.
const char RunningMutexName[] = "Unlha32.Archiver.Running";

void Report(LPSTR output, DWORD size, const std::string& text) { CopyWholeChars932(output, size, text.c_str()); }

}  // namespace

// The flag is tested before the mutex because a mutex lets its owning thread in again: asked from
// the thread that runs the request, the wait alone would succeed and report idle.
extern "C" WORD WINAPI UnlhaGetRunning(void) {
    if (running) return 1;
    HANDLE m = OpenMutexA(SYNCHRONIZE, FALSE, RunningMutexName);
    if (!m) return 0;
    DWORD w = WaitForSingleObject(m, 0);
    // Both results mean this call now owns the mutex, so it must be released or the probe itself
    // would make the library look busy.
    if (w == WAIT_OBJECT_0 || w == WAIT_ABANDONED) ReleaseMutex(m);
    CloseHandle(m);
    return w == WAIT_TIMEOUT ? 1 : 0;
}

extern "C" BOOL WINAPI UnlhaSetBackGroundMode(BOOL mode) {
    backGroundMode = mode;
    return TRUE;
}

extern "C" BOOL WINAPI UnlhaSetCursorMode(BOOL mode) {
    cursorMode = mode;
    return TRUE;
}

extern "C" int WINAPI Unlha(HWND window, LPCSTR commandLine, LPSTR output, DWORD outputSize) {
    (void)window;
    // The exchange returns the former value, so only one caller in the process sees 0 and goes on.
    // The others must leave the flag set, as it belongs to the running request.
    if (InterlockedExchange(&running, 1)) {
        Report(output, outputSize, "the archiver is busy");
        return ArchiveBusy;
    }
    HANDLE mutex = CreateMutexA(nullptr, FALSE, RunningMutexName);
    // Without a mutex the result is WAIT_FAILED, not WAIT_TIMEOUT: the request still runs, guarded
    // by the flag alone.
    DWORD w = mutex ? WaitForSingleObject(mutex, 0) : WAIT_FAILED;
    if (w == WAIT_TIMEOUT) {
        CloseHandle(mutex);
        // This call set the flag itself, so it has to clear it before giving up.
        InterlockedExchange(&running, 0);
        Report(output, outputSize, "the archiver is busy");
        SetLastError(ERROR_BUSY);
        return ArchiveBusy;
    }
    HCURSOR old = cursorMode ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr;

    ArchiveJob job;
    std::string error;
    int result;
    uint32_t systemError = 0;
    if (!ParseCommandLine(commandLine, &job, &error)) {
        result = ArchiveBadCommand;
        systemError = ERROR_INVALID_PARAMETER;
    } else {
        result = WriteArchive(Win32ArcFs(), job, &error, &systemError);
        // A failure that brought no system code still leaves a nonzero last error.
        if (result != ArchiveOk && systemError == 0) systemError = ERROR_GEN_FAILURE;
    }
    Report(output, outputSize, result == ArchiveOk ? std::string() : error);

    if (cursorMode) SetCursor(old);
    if (w == WAIT_OBJECT_0 || w == WAIT_ABANDONED) ReleaseMutex(mutex);
    if (mutex) CloseHandle(mutex);
    InterlockedExchange(&running, 0);
    // The caller lists the thread's last error: only a failure's own error is left set.
    SetLastError(systemError);
    return result;
}

// A stand-in archiver library for the archive command's tests: it makes no archive,
// it only leaves a mark file (path in KESTREL_STAND_IN_MARK) when Unlha is called.
// Built three times: always busy, without one of the four exports, and idle (done,
// having written nothing).
#include <windows.h>

extern "C" WORD WINAPI UnlhaGetRunning(void) {
#ifdef STAND_IN_BUSY
    return 1;
#else
    return 0;
#endif
}

extern "C" BOOL WINAPI UnlhaSetBackGroundMode(BOOL) { return TRUE; }
extern "C" BOOL WINAPI UnlhaSetCursorMode(BOOL) { return TRUE; }

extern "C" int WINAPI Unlha(HWND, LPCSTR, LPSTR, DWORD) {
    char mark[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("KESTREL_STAND_IN_MARK", mark, sizeof mark);
    if (n > 0 && n < sizeof mark) {
        HANDLE h = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    return 0;
}

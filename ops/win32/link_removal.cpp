#include "ops/win32/link_removal.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "ops/delete_tree.h"
#include <windows.h>
#include <cstring>
#include <cwchar>

namespace {

typedef DWORD(WINAPI* FinalPathFn)(HANDLE, LPSTR, DWORD, DWORD);
typedef char*(CDECL* UnixNameFn)(LPCWSTR);
typedef WCHAR*(CDECL* DosNameFn)(const char*);

FARPROC KernelExport(const char* name) { return GetProcAddress(GetModuleHandleA("kernel32.dll"), name); }

// How long a link removal handed to the host system may take to show.
enum { UnlinkWaitMs = 5000, UnlinkPollMs = 10 };

// The path the system resolves path to, without the "\\?\" prefix.
bool FinalPath(const char* path, char* out, size_t size) {
    static FinalPathFn finalPath = reinterpret_cast<FinalPathFn>(reinterpret_cast<void*>(KernelExport("GetFinalPathNameByHandleA")));
    if (!finalPath) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char resolved[PathBufferSize + 8];
    DWORD n = finalPath(file, resolved, sizeof resolved, 0);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (n == 0 || n >= sizeof resolved) {
        SetLastError(n ? ERROR_FILENAME_EXCED_RANGE : error);
        return false;
    }
    const char* p = resolved;
    if (std::strncmp(p, "\\\\?\\", 4) == 0) p += 4;
    if (std::strlen(p) >= size) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::strcpy(out, p);
    return true;
}

// The Windows path of a host tool, or null.
WCHAR* HostTool(const char* const* candidates) {
    static DosNameFn dosName = reinterpret_cast<DosNameFn>(reinterpret_cast<void*>(KernelExport("wine_get_dos_file_name")));
    if (!dosName) return nullptr;
    for (const char* const* c = candidates; *c; ++c) {
        WCHAR* tool = dosName(*c);
        if (tool && GetFileAttributesW(tool) != INVALID_FILE_ATTRIBUTES) return tool;
        if (tool) HeapFree(GetProcessHeap(), 0, tool);
    }
    return nullptr;
}

bool Gone(const char* path) {
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Wine offers no call that removes a Linux symbolic link itself, so the host's
// unlink(1) does it: it removes one name, follows nothing and refuses directories.
bool UnlinkUnderWine(const char* path) {
    static UnixNameFn unixName = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(KernelExport("wine_get_unix_file_name")));
    static const char* const tools[] = {"/usr/bin/unlink", "/bin/unlink", nullptr};
    WCHAR wide[PathBufferSize];
    if (!unixName || !MultiByteToWideChar(CP_ACP, 0, path, -1, wide, PathBufferSize)) {
        if (!unixName) SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    char* unixPath = unixName(wide);
    if (!unixPath) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    WCHAR command[PathBufferSize * 2 + 16] = L"unlink \"";
    size_t prefix = std::wcslen(command);
    int n = MultiByteToWideChar(CP_UTF8, 0, unixPath, -1, command + prefix, PathBufferSize * 2);
    HeapFree(GetProcessHeap(), 0, unixPath);
    // A quotation mark or backslash would change how the command line is split.
    if (n == 0 || std::wcschr(command + prefix, L'"') || std::wcschr(command + prefix, L'\\')) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    std::wcscat(command, L"\"");
    WCHAR* tool = HostTool(tools);
    if (!tool) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessW(tool, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process);
    DWORD error = GetLastError();
    HeapFree(GetProcessHeap(), 0, tool);
    if (!started) {
        SetLastError(error);
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A host process cannot be waited for; the link's disappearance is the sign.
    for (DWORD waited = 0; waited <= UnlinkWaitMs; waited += UnlinkPollMs) {
        if (Gone(path)) return true;
        Sleep(UnlinkPollMs);
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

}  // namespace

bool RunningUnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

int CheckLink(const char* path, uint32_t attributes) {
    if (attributes & AttrReparsePoint) return LinkEntry;
    // Windows marks every link with the reparse bit; Wine lists a link to a file as a plain file.
    if ((attributes & AttrDirectory) || !RunningUnderWine()) return PlainEntry;
    const char* name = LastComponent932(path);
    if (name == path) return PlainEntry;
    char parent[PathBufferSize];
    if (!CopyWholeChars932(parent, sizeof parent, path)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return LinkUnknown;
    }
    CutAfterLastBackslash932(parent);    // keeps the backslash, so "C:\" stays a root
    char resolvedFile[PathBufferSize], expected[PathBufferSize * 2];
    if (!FinalPath(path, resolvedFile, sizeof resolvedFile)) return LinkUnknown;
    if (!FinalPath(parent, expected, PathBufferSize)) return LinkUnknown;
    AppendBackslash932(expected, sizeof expected);
    std::strcat(expected, name);
    return lstrcmpiA(resolvedFile, expected) == 0 ? PlainEntry : LinkEntry;
}

bool RemoveLink(const char* path, uint32_t attributes) {
    if (RunningUnderWine()) return UnlinkUnderWine(path);
    // On Windows these remove a junction or a symbolic link itself.
    if (attributes & AttrDirectory) return RemoveDirectoryA(path) != 0;
    return DeleteFileA(path) != 0;
}

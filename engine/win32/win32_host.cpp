#include "engine/win32/win32_host.h"
#include "engine/win32/win32_file_system.h"
#include <windows.h>
// windows.h maps CharUpper to CharUpperA, which would rename the table's member.
#undef CharUpper
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void CopyEntry(const WIN32_FIND_DATAA& data, FindEntry* entry) {
    entry->attributes = data.dwFileAttributes;
    entry->sizeHigh = data.nFileSizeHigh;
    entry->sizeLow = data.nFileSizeLow;
    static_assert(sizeof entry->name == sizeof data.cFileName, "entry names hold MAX_PATH bytes");
    std::memcpy(entry->name, data.cFileName, sizeof entry->name);
    entry->name[sizeof entry->name - 1] = '\0';
}

// Past MAX_PATH the A calls fail with error 206, with or without the \\?\ prefix, so
// a long path goes through the wide calls; names come back in the ANSI code page,
// as the A calls give them.
bool IsLongPath(const char* path) { return std::strlen(path) >= MAX_PATH; }

bool ToLongWidePath(const char* path, std::wstring* out) {
    int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n) - 1);
    if (wide.size() >= 2 && wide[1] == L':')
        *out = L"\\\\?\\" + wide;
    else if (wide.compare(0, 2, L"\\\\") == 0)
        *out = L"\\\\?\\UNC\\" + wide.substr(2);
    else
        return SetLastError(ERROR_FILENAME_EXCED_RANGE), false;
    return true;
}

void CopyEntry(const WIN32_FIND_DATAW& data, FindEntry* entry) {
    entry->attributes = data.dwFileAttributes;
    entry->sizeHigh = data.nFileSizeHigh;
    entry->sizeLow = data.nFileSizeLow;
    // A name whose narrow form does not fit is given one that is never followed.
    if (!WideCharToMultiByte(CP_ACP, 0, data.cFileName, -1, entry->name, sizeof entry->name, nullptr,
                             nullptr))
        std::strcpy(entry->name, "?");
}

struct Search {
    HANDLE handle;
    bool wide;
};

void* Win32FindFirst(const char* pattern, FindEntry* entry) {
    Search found = {INVALID_HANDLE_VALUE, IsLongPath(pattern)};
    if (found.wide) {
        std::wstring wide;
        if (!ToLongWidePath(pattern, &wide)) return nullptr;
        WIN32_FIND_DATAW data;
        found.handle = FindFirstFileW(wide.c_str(), &data);
        if (found.handle != INVALID_HANDLE_VALUE) CopyEntry(data, entry);
    } else {
        WIN32_FIND_DATAA data;
        found.handle = FindFirstFileA(pattern, &data);
        if (found.handle != INVALID_HANDLE_VALUE) CopyEntry(data, entry);
    }
    if (found.handle == INVALID_HANDLE_VALUE) return nullptr;
    return new Search(found);
}

bool Win32FindNext(void* search, FindEntry* entry) {
    Search* s = static_cast<Search*>(search);
    if (s->wide) {
        WIN32_FIND_DATAW data;
        if (!FindNextFileW(s->handle, &data)) return false;
        CopyEntry(data, entry);
    } else {
        WIN32_FIND_DATAA data;
        if (!FindNextFileA(s->handle, &data)) return false;
        CopyEntry(data, entry);
    }
    return true;
}

void Win32FindClose(void* search) {
    Search* s = static_cast<Search*>(search);
    FindClose(s->handle);
    delete s;
}

uint32_t Win32CompressedFileSize(const char* path, uint32_t* high) {
    DWORD h = 0;
    DWORD low;
    if (IsLongPath(path)) {
        std::wstring wide;
        low = ToLongWidePath(path, &wide) ? GetCompressedFileSizeW(wide.c_str(), &h) : INVALID_FILE_SIZE;
    } else {
        low = GetCompressedFileSizeA(path, &h);
    }
    *high = h;
    return low;
}

uint32_t Win32LastError() { return GetLastError(); }
void Win32SetLastError(uint32_t code) { SetLastError(code); }
uint32_t Win32CurrentDirectory(char* buffer, uint32_t size) { return GetCurrentDirectoryA(size, buffer); }
void Win32CharUpper(char* text) { CharUpperA(text); }
int Win32CompareNoCase(const char* a, const char* b) { return lstrcmpiA(a, b); }
// lstrcmpiA compares in the user's locale with case ignored: its sort key under the same flags.
uint32_t Win32NoCaseKey(const char* text, char* key, uint32_t size) {
    int n = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, text, -1, key, static_cast<int>(size));
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

bool Win32DiskFreeSpace(const char* root, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                        uint32_t* freeClusters, uint32_t* totalClusters) {
    DWORD spc = 0, bps = 0, fc = 0, tc = 0;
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

void NoStatusText(const char*) {}

bool Win32DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return false;
}

bool Win32InputPending() { return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0; }
void Win32WaitMessage() { WaitMessage(); }
uint32_t Win32TickCount() { return GetTickCount(); }

// Without the error-list window the lines go to the debugger.
void DebugLogLastError(const char* text) {
    DWORD error = GetLastError();
    if (error == 0 || error == ERROR_NO_MORE_FILES) return;
    char line[1100];
    std::snprintf(line, sizeof line, "error %lu: %s\n", static_cast<unsigned long>(error), text);
    OutputDebugStringA(line);
    SetLastError(error);
}

void DebugShowStringMessage(int id, const char* detail) {
    char line[1100];
    std::snprintf(line, sizeof line, "message %d  %s\n", id, detail ? detail : "");
    OutputDebugStringA(line);
}

void NoStep() {}
void NoRedraw(bool) {}
bool NeverMinimised() { return false; }
void NoWave(const char*) {}

}  // namespace

HostOps Win32BaseHost() {
    // The file system comes with the platform, unless a test put its own in force.
    static const FsOps fileSystem = Win32FileSystem();
    if (!Fs) Fs = &fileSystem;
    HostOps ops = {};
    ops.FindFirst = Win32FindFirst;
    ops.FindNext = Win32FindNext;
    ops.FindClose = Win32FindClose;
    ops.CompressedFileSize = Win32CompressedFileSize;
    ops.LastError = Win32LastError;
    ops.SetLastError = Win32SetLastError;
    ops.CurrentDirectory = Win32CurrentDirectory;
    ops.CharUpper = Win32CharUpper;
    ops.CompareNoCase = Win32CompareNoCase;
    ops.NoCaseKey = Win32NoCaseKey;
    ops.DiskFreeSpace = Win32DiskFreeSpace;
    ops.VolumeLabel = Win32VolumeLabel;
    ops.SetStatusText = NoStatusText;
    ops.DrainMessages = Win32DrainMessages;
    ops.InputPending = Win32InputPending;
    ops.WaitMessage = Win32WaitMessage;
    ops.TickCount = Win32TickCount;
    ops.LogLastError = DebugLogLastError;
    ops.ClearErrorList = NoStep;
    ops.SetListRedraw = NoRedraw;
    ops.InvalidateList = NoStep;
    ops.FocusList = NoStep;
    ops.MinimiseMain = NoStep;
    ops.IsMainMinimised = NeverMinimised;
    ops.RestoreMain = NoStep;
    ops.FlashMain = NoStep;
    ops.PlayWave = NoWave;
    ops.Beep = NoStep;
    ops.ShowStringMessage = DebugShowStringMessage;
    ops.DestroyMainWindow = NoStep;
    return ops;
}

std::string SystemErrorText(uint32_t code) {
    char text[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    std::string message(text, n < sizeof text ? n : 0);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

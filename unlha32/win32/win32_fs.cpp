#include "unlha32/win32/win32_fs.h"

#include "engine/win32/win32_file_system.h"

namespace {

const FsOps& Files() {
    static const FsOps fs = Win32FileSystem();
    return fs;
}

std::wstring Wide(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

// The \\?\ form of a full path: no Win32 parsing drops a trailing dot or stops at MAX_PATH.
std::wstring LongPath(const TrueText& path) {
    std::wstring nt = NtPathOf(Wide(path).c_str());
    return nt.empty() ? nt : L"\\\\?\\" + nt.substr(4);
}

TrueText Win32FullPath(const TrueText& path) {
    std::wstring nt = NtPathOf(Wide(path).c_str());
    if (nt.empty()) return TrueText();
    std::wstring full = nt.substr(4);
    if (full.compare(0, 4, L"UNC\\") == 0) full = L"\\\\" + full.substr(4);
    return TrueText(full.begin(), full.end());
}

TrueText InDir(const TrueText& dir, const TrueText& name) {
    return dir + (!dir.empty() && dir.back() == u'\\' ? u"" : u"\\") + name;
}

uint32_t Win32CreateWork(const TrueText& dir, TrueText* path, void** file) {
    static LONG serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        TrueText full = InDir(dir, WorkFileName(GetCurrentProcessId(), static_cast<uint32_t>(InterlockedIncrement(&serial))));
        // Others may read it, but while it is open nobody may remove it: a later run's
        // clean-up leaves it alone.
        HANDLE h = CreateFileW(LongPath(full).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
            return e;
        }
        *path = full;
        *file = h;
        return 0;
    }
    return ERROR_FILE_EXISTS;
}

uint32_t Win32Write(void* file, const void* data, size_t size) {
    DWORD n = 0;
    if (!WriteFile(static_cast<HANDLE>(file), data, static_cast<DWORD>(size), &n, nullptr)) return GetLastError();
    return n == size ? 0 : ERROR_DISK_FULL;
}

uint32_t Win32Seek(void* file, uint64_t offset) {
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(0);
    DWORD low = SetFilePointer(static_cast<HANDLE>(file), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    return low == INVALID_SET_FILE_POINTER ? GetLastError() : 0;
}

uint32_t Win32Truncate(void* file) { return SetEndOfFile(static_cast<HANDLE>(file)) ? 0 : GetLastError(); }

uint32_t Win32CloseWork(void* file) {
    uint32_t e = FlushFileBuffers(static_cast<HANDLE>(file)) ? 0 : GetLastError();
    if (!CloseHandle(static_cast<HANDLE>(file)) && e == 0) e = GetLastError();
    return e;
}

uint32_t Win32Replace(const TrueText& from, const TrueText& target) {
    std::wstring source = LongPath(from), to = LongPath(target);
    if (MoveFileExW(source.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return GetLastError();
    // Another volume: copy beside the target, then rename there, so the target is never half written.
    TrueText dir = target.substr(0, target.find_last_of(u'\\') + 1);
    TrueText copy;
    void* made = nullptr;
    if (uint32_t e = Win32CreateWork(dir, &copy, &made)) return e;
    CloseHandle(static_cast<HANDLE>(made));
    std::wstring beside = LongPath(copy);
    if (!CopyFileW(source.c_str(), beside.c_str(), FALSE) || !MoveFileExW(beside.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DWORD e = GetLastError();
        DeleteFileW(beside.c_str());
        return e;
    }
    DeleteFileW(source.c_str());
    return 0;
}

void Win32Remove(const TrueText& path) {
    DWORD keep = GetLastError();
    DeleteFileW(LongPath(path).c_str());
    SetLastError(keep);
}

typedef DWORD(WINAPI* FinalPathFn)(HANDLE, LPWSTR, DWORD, DWORD);

// The path the system resolves an open entry to; empty when it cannot tell.
std::wstring FinalPath(HANDLE h) {
    static FinalPathFn finalPath = reinterpret_cast<FinalPathFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    if (!finalPath) return L"";
    std::wstring path(1024, L'\0');
    DWORD n = finalPath(h, &path[0], static_cast<DWORD>(path.size()), 0);
    if (n >= path.size()) {
        path.resize(n + 1);
        n = finalPath(h, &path[0], static_cast<DWORD>(path.size()), 0);
    }
    if (n == 0 || n >= path.size()) return L"";
    path.resize(n);
    return path;
}

// Under Wine a handle opened on a Linux link is a handle on its target, with the
// target's attributes; only its resolved name shows the link. The name of a work file
// has no trailing dot or blank, so that name reads back exactly.
bool NamedAsItself(HANDLE file, const TrueText& dir, const TrueText& name) {
    static const bool canTell =
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW") != nullptr;
    if (!canTell) return true;   // a system without it has no links to files
    HANDLE d = CreateFileW(LongPath(dir).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (d == INVALID_HANDLE_VALUE) return false;
    std::wstring held = FinalPath(d);
    CloseHandle(d);
    std::wstring self = FinalPath(file);
    if (held.empty() || self.empty()) return false;
    if (held.back() != L'\\') held += L'\\';
    return self == held + Wide(name);
}

struct NtIoStatus {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
typedef LONG(NTAPI* SetInformationFn)(HANDLE, NtIoStatus*, void*, ULONG, ULONG);

void Win32RemoveStale(const TrueText& dir, const TrueText& name) {
    static SetInformationFn setInformation = reinterpret_cast<SetInformationFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    if (!setInformation) return;
    // Sharing nothing: the open fails while a run still holds its work file.
    HANDLE h = CreateFileW(LongPath(InDir(dir, name)).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION d;
    bool plain = GetFileInformationByHandle(h, &d) &&
                 !(d.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                 d.nNumberOfLinks == 1 && NamedAsItself(h, dir, name);
    if (plain) {
        NtIoStatus io = {};
        BOOLEAN remove = TRUE;
        setInformation(h, &io, &remove, sizeof remove, 13);   // FileDispositionInformation
    }
    CloseHandle(h);
}

}  // namespace

const ArcFs& Win32ArcFs() {
    static const ArcFs fs = [] {
        ArcFs a = {};
        a.files = &Files();
        a.separator = u'\\';
        a.FullPath = Win32FullPath;
        a.CreateWork = Win32CreateWork;
        a.Write = Win32Write;
        a.Seek = Win32Seek;
        a.Truncate = Win32Truncate;
        a.CloseWork = Win32CloseWork;
        a.Replace = Win32Replace;
        a.Remove = Win32Remove;
        a.RemoveStale = Win32RemoveStale;
        return a;
    }();
    return fs;
}

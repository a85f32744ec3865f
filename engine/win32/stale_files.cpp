/*
 * Deletes work files left behind by processes that no longer run, and deletes or renames a file
 * through a handle the caller already holds. The sweep lists a directory, keeps the names whose
 * process has ended, closes the listing and then tries each name in turn. Each file is opened
 * once, and both the checks and the deletion use that one handle, so a name that changes hands in
 * between cannot redirect the deletion. Deletion and renaming both go through one ntdll call
 * looked up at run time.
 */
#include "engine/win32/stale_files.h"
#include "engine/work_names.h"
#include "engine/win32/win32_file_system.h"
#include <windows.h>
#include <cstddef>
#include <cstring>
#include <vector>

std::wstring LongPathOf(const TrueText& path) {
    std::wstring nt = NtPathOf(std::wstring(path.begin(), path.end()).c_str());
    return nt.empty() ? nt : L"\\\\?\\" + nt.substr(4);
}

namespace {

std::wstring Wide(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

typedef DWORD(WINAPI* FinalPathFn)(HANDLE, LPWSTR, DWORD, DWORD);

// The path the system resolves an open entry to; empty when it cannot tell.
std::wstring FinalPath(HANDLE h) {
    static FinalPathFn finalPath = reinterpret_cast<FinalPathFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    if (!finalPath) return L"";
    std::wstring path(1024, L'\0');
    DWORD n = finalPath(h, &path[0], static_cast<DWORD>(path.size()), 0);
    // On success n leaves out the terminator and is below the buffer size; when the buffer is too
    // small it is the size needed. A path still too long on the second call gives an empty result.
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
    HANDLE d = CreateFileW(LongPathOf(dir).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (d == INVALID_HANDLE_VALUE) return false;
    std::wstring held = FinalPath(d);
    CloseHandle(d);
    std::wstring self = FinalPath(file);
    // Both sides are resolved by the system, so a link higher up in dir changes both alike and
    // only a link at the file itself makes them differ. An unresolved side counts as a mismatch,
    // which keeps the file.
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
typedef ULONG(NTAPI* StatusToErrorFn)(LONG);

enum : ULONG { ClassRename = 10, ClassDisposition = 13 };

template <typename Fn>
Fn NtdllExport(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

LONG SetInformation(HANDLE h, void* information, ULONG bytes, ULONG kind) {
    static const SetInformationFn setInformation = NtdllExport<SetInformationFn>("NtSetInformationFile");
    if (!setInformation) return static_cast<LONG>(0xC0000002);   // STATUS_NOT_IMPLEMENTED
    NtIoStatus io = {};
    return setInformation(h, &io, information, bytes, kind);
}

bool IsRunning(uint32_t process) {
    if (process == GetCurrentProcessId()) return true;
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (!h) return false;
    // A process handle is signalled once its process ends, so a zero wait that times out means it
    // still runs. This matters because an ended process can still be opened while others hold
    // handles to it.
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
}

}  // namespace

void RemoveLeftoverWorkFiles(const TrueText& dir, const char16_t* prefix) {
    FsNode* node = nullptr;
    if (Fs->Open(nullptr, dir.c_str(), FsList, &node) != 0) return;
    std::vector<TrueText> names;
    std::vector<FsEntry> entry(1);
    uint32_t process = 0;
    while (Fs->Next(node, entry.data()) == 0)
        if (!(entry[0].attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsWorkName(prefix, entry[0].name, entry[0].nameUnits, &process) && !IsRunning(process))
            names.push_back(TrueText(entry[0].name, entry[0].nameUnits));
    Fs->Close(node);
    // Deleting starts only after the listing is closed, so removals cannot disturb the
    // enumeration.
    for (const TrueText& name : names) RemoveStaleFile(dir, name);
}

void RemoveStaleFile(const TrueText& dir, const TrueText& name) {
    // Sharing nothing: the open fails while a run still holds its work file.
    HANDLE h = CreateFileW(LongPathOf(JoinTrue(dir, name)).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION d;
    // A directory, a link or a file with a second hard link is left alone.
    bool plain = GetFileInformationByHandle(h, &d) &&
                 !(d.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                 d.nNumberOfLinks == 1 && NamedAsItself(h, dir, name);
    if (plain) RemoveHeldFileOnClose(h);
    CloseHandle(h);
}

// The handle needs DELETE access. True means only that the file is marked; it goes when the handle
// closes.
bool RemoveHeldFileOnClose(void* file) {
    BOOLEAN remove = TRUE;
    return SetInformation(file, &remove, sizeof remove, ClassDisposition) >= 0;
}

uint32_t RenameHeldFile(void* file, const TrueText& to) {
    std::wstring nt = NtPathOf(std::wstring(to.begin(), to.end()).c_str());
    if (nt.empty()) return ERROR_INVALID_NAME;
    struct RenameInformation {   // FILE_RENAME_INFORMATION
        BOOLEAN replace;
        HANDLE root;
        ULONG nameBytes;
        WCHAR name[1];
    };
    const size_t nameBytes = nt.size() * sizeof(wchar_t);
    // The name is counted in bytes and carries no terminator. In a 64-bit build it starts at
    // offset 20, so an 8-unit path takes 20 + 16 = 36 bytes.
    std::vector<char> block(offsetof(RenameInformation, name) + nameBytes);
    RenameInformation* rename = reinterpret_cast<RenameInformation*>(block.data());
    rename->replace = TRUE;
    rename->root = nullptr;
    rename->nameBytes = static_cast<ULONG>(nameBytes);
    std::memcpy(block.data() + offsetof(RenameInformation, name), nt.data(), nameBytes);
    LONG status = SetInformation(file, block.data(), static_cast<ULONG>(block.size()), ClassRename);
    if (status >= 0) return 0;
    static const StatusToErrorFn statusToError = NtdllExport<StatusToErrorFn>("RtlNtStatusToDosError");
    return statusToError ? statusToError(status) : ERROR_ACCESS_DENIED;
}


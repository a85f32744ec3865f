/*
 * Supplies the table of operations through which archive code reaches the disk. A caller creates a
 * work file, writes, seeks and truncates through its handle, closes it, and then has Replace move
 * it over the target. Operations that can fail return 0 or a Win32 error code, while paths go
 * through LongPathOf just before each system call. The table is built once and shared by all
 * callers.
 */
#include "unlha32/win32/win32_fs.h"

#include "engine/win32/stale_files.h"
#include "engine/win32/win32_file_system.h"

namespace {

const FsOps& Files() {
    static const FsOps fs = Win32FileSystem();
    return fs;
}

std::wstring Wide(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

TrueText Win32FullPath(const TrueText& path) {
    std::wstring nt = NtPathOf(Wide(path).c_str());
    // substr(4) throws on an empty string, so a failed conversion leaves here. Past the four-unit
    // prefix, "UNC\srv\a" loses "UNC\" and becomes "\\srv\a".
    if (nt.empty()) return TrueText();
    std::wstring full = nt.substr(4);
    if (full.compare(0, 4, L"UNC\\") == 0) full = L"\\\\" + full.substr(4);
    return TrueText(full.begin(), full.end());
}

uint32_t Win32CreateWork(const TrueText& dir, TrueText* path, void** file) {
    // One counter serves the whole process, and the interlocked step gives concurrent callers
    // different numbers. CREATE_NEW refuses a name already on disk, and the loop then tries the
    // next number.
    static LONG serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        TrueText full = JoinTrue(dir, WorkFileName(GetCurrentProcessId(), static_cast<uint32_t>(InterlockedIncrement(&serial))));
        // Others may read it, but while it is open nobody may remove it: a later run's
        // clean-up leaves it alone.
        HANDLE h = CreateFileW(LongPathOf(full).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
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
    // WriteFile can succeed with fewer bytes than asked; that counts as a full disk.
    return n == size ? 0 : ERROR_DISK_FULL;
}

uint32_t Win32Seek(void* file, uint64_t offset) {
    LONG high = static_cast<LONG>(offset >> 32);
    // 0xFFFFFFFF is both the failure value and a valid low half, as for offset 0x1FFFFFFFF.
    // Clearing the error first makes GetLastError return 0 in that case.
    SetLastError(0);
    DWORD low = SetFilePointer(static_cast<HANDLE>(file), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    return low == INVALID_SET_FILE_POINTER ? GetLastError() : 0;
}

uint32_t Win32Truncate(void* file) { return SetEndOfFile(static_cast<HANDLE>(file)) ? 0 : GetLastError(); }

uint32_t Win32CloseWork(void* file) {
    // The handle is closed even when the flush fails, and the first error is the one returned.
    uint32_t e = FlushFileBuffers(static_cast<HANDLE>(file)) ? 0 : GetLastError();
    if (!CloseHandle(static_cast<HANDLE>(file)) && e == 0) e = GetLastError();
    return e;
}

uint32_t Win32Replace(const TrueText& from, const TrueText& target) {
    std::wstring source = LongPathOf(from), to = LongPathOf(target);
    if (MoveFileExW(source.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return GetLastError();
    // Another volume: copy beside the target, then rename there, so the target is never half written.
    TrueText dir = target.substr(0, target.find_last_of(u'\\') + 1);
    TrueText copy;
    void* made = nullptr;
    if (uint32_t e = Win32CreateWork(dir, &copy, &made)) return e;
    // The empty file only reserves a free name. Its handle shares no writing, so it must be closed
    // before CopyFileW can overwrite it.
    CloseHandle(static_cast<HANDLE>(made));
    std::wstring beside = LongPathOf(copy);
    if (!CopyFileW(source.c_str(), beside.c_str(), FALSE) || !MoveFileExW(beside.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // Read before DeleteFileW, which may set an error of its own.
        DWORD e = GetLastError();
        DeleteFileW(beside.c_str());
        return e;
    }
    DeleteFileW(source.c_str());
    return 0;
}

void Win32Remove(const TrueText& path) {
    // Clean-up after a failure leaves that failure's error code readable by the caller.
    DWORD keep = GetLastError();
    DeleteFileW(LongPathOf(path).c_str());
    SetLastError(keep);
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
        a.RemoveStale = RemoveStaleFile;
        return a;
    }();
    return fs;
}

#include "unlha32/win32/win32_fs.h"

#include <cstdio>

#include "engine/path932.h"

DWORD LastFsFailure = 0;

namespace {

std::string ErrorText() {
    DWORD code = GetLastError();
    LastFsFailure = code;
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                   sizeof text, nullptr);
    size_t n = lstrlenA(text);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) text[--n] = '\0';
    char line[600];
    std::snprintf(line, sizeof line, "error %lu %s", static_cast<unsigned long>(code), text);
    return line;
}

uint64_t Time(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

void Fill(const std::string& name, DWORD attributes, const FILETIME& created, const FILETIME& accessed,
          const FILETIME& written, DWORD sizeHigh, DWORD sizeLow, ArcFileInfo* info) {
    info->name = name;
    info->directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A junction or linked directory may lead back up the tree: it is never entered.
    info->link = info->directory && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    info->size = info->directory ? 0 : (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
    info->created = Time(created);
    info->accessed = Time(accessed);
    info->modified = Time(written);
    info->attributes = attributes & 0x3F;
}

bool Stat(const std::string& path, ArcFileInfo* info, std::string* error) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return *error = ErrorText(), false;
    Fill(path, d.dwFileAttributes, d.ftCreationTime, d.ftLastAccessTime, d.ftLastWriteTime, d.nFileSizeHigh,
         d.nFileSizeLow, info);
    return true;
}

bool List(const std::string& dir, std::vector<ArcFileInfo>* entries, std::string* error) {
    entries->clear();
    std::string pattern = dir + (EndsWithSeparator(Win32ArcFs(), dir) ? "*" : "\\*");
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA(pattern.c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) {
        // An empty root lists nothing at all.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        return *error = ErrorText(), false;
    }
    do {
        if (!lstrcmpA(f.cFileName, ".") || !lstrcmpA(f.cFileName, "..")) continue;
        ArcFileInfo info;
        Fill(f.cFileName, f.dwFileAttributes, f.ftCreationTime, f.ftLastAccessTime, f.ftLastWriteTime,
             f.nFileSizeHigh, f.nFileSizeLow, &info);
        entries->push_back(info);
    } while (FindNextFileA(h, &f));
    bool ok = GetLastError() == ERROR_NO_MORE_FILES;
    if (!ok) *error = ErrorText();
    FindClose(h);
    return ok;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return path;
    // "C:\" keeps its backslash; "C:\DIR\" loses it.
    TrimTrailingBackslash932(full);
    return full;
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

void* OpenRead(const std::string& path, std::string* error) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return *error = ErrorText(), nullptr;
    return h;
}

long Read(void* file, void* buffer, size_t size, std::string* error) {
    DWORD n = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &n, nullptr))
        return *error = ErrorText(), -1;
    return static_cast<long>(n);
}

void CloseRead(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

void* CreateTemp(const std::string& dir, std::string* path, std::string* error) {
    char name[MAX_PATH];
    if (!GetTempFileNameA(dir.c_str(), "lzh", 0, name)) return *error = ErrorText(), nullptr;
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = ErrorText();
        DeleteFileA(name);
        return nullptr;
    }
    *path = name;
    return h;
}

bool Write(void* file, const void* data, size_t size, std::string* error) {
    DWORD n = 0;
    if (!WriteFile(static_cast<HANDLE>(file), data, static_cast<DWORD>(size), &n, nullptr) || n != size) {
        if (n != size && GetLastError() == 0) SetLastError(ERROR_DISK_FULL);
        return *error = ErrorText(), false;
    }
    return true;
}

bool Seek(void* file, uint64_t offset, std::string* error) {
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(0);
    DWORD low = SetFilePointer(static_cast<HANDLE>(file), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return *error = ErrorText(), false;
    return true;
}

bool Truncate(void* file, std::string* error) {
    if (!SetEndOfFile(static_cast<HANDLE>(file))) return *error = ErrorText(), false;
    return true;
}

bool CloseWrite(void* file, std::string* error) {
    bool ok = FlushFileBuffers(static_cast<HANDLE>(file)) != 0;
    if (!ok) *error = ErrorText();
    if (!CloseHandle(static_cast<HANDLE>(file)) && ok) ok = false, *error = ErrorText();
    return ok;
}

std::string DirectoryOf(const std::string& path) {
    const char* name = LastComponent932(path.c_str());
    return name == path.c_str() ? std::string(".") : std::string(path.c_str(), name);
}

bool Replace(const std::string& from, const std::string& target, std::string* error) {
    if (MoveFileExA(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return *error = ErrorText(), false;
    // Another volume: copy beside the target, then rename there, so the target is never half written.
    char copy[MAX_PATH];
    if (!GetTempFileNameA(DirectoryOf(target).c_str(), "lzh", 0, copy)) return *error = ErrorText(), false;
    bool ok = CopyFileA(from.c_str(), copy, FALSE) && MoveFileExA(copy, target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        *error = ErrorText();
        DeleteFileA(copy);
        return false;
    }
    DeleteFileA(from.c_str());
    return true;
}

void Remove(const std::string& path) {
    DWORD keep = GetLastError();
    DeleteFileA(path.c_str());
    SetLastError(keep);
}

const ArcFs fs = {'\\', Stat, List, FullPath, SamePath, OpenRead, Read, CloseRead,
                  CreateTemp, Write, Seek, Truncate, CloseWrite, Replace, Remove};

}  // namespace

const ArcFs& Win32ArcFs() { return fs; }

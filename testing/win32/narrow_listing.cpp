/*
 * Lists a directory by search pattern and hands back entries with ANSI names, whichever family of
 * Windows calls did the work. NarrowFindFirst picks the narrow or wide calls by the pattern's
 * length and returns a heap-allocated Search that carries the choice. NarrowFindNext follows it,
 * and NarrowFindClose ends the enumeration and frees it. A failed first call returns null and
 * leaves nothing to close.
 */
#include "testing/win32/narrow_listing.h"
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
    // The length -1 makes n count the terminator, which is dropped here: "C:\*" gives n = 5 and
    // leaves 4 characters.
    wide.resize(static_cast<size_t>(n) - 1);
    // C:\dir\* becomes \\?\C:\dir\*, and \\server\share\* becomes \\?\UNC\server\share\*. A
    // pattern of neither form, such as dir\*, is refused with an error set here, since Windows
    // does not resolve relative paths behind \\?\.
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

}  // namespace

void* NarrowFindFirst(const char* pattern, FindEntry* entry) {
    // A pattern of 259 bytes still takes the A call; at 260 its terminator no longer fits in
    // MAX_PATH.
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

bool NarrowFindNext(void* search, FindEntry* entry) {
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

void NarrowFindClose(void* search) {
    Search* s = static_cast<Search*>(search);
    FindClose(s->handle);
    delete s;
}

// What the archive writer needs from the file system, as a table of functions:
// the Windows library fills it with Win32 calls, the native tests with POSIX ones.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cp932.h"

struct ArcFileInfo {
    std::string name;             // without path
    bool directory;
    bool link;                    // symbolic link or junction: never followed
    uint64_t size;
    uint64_t created, modified, accessed;   // Windows file times
    uint32_t attributes;          // MS-DOS attributes
};

struct ArcFs {
    char separator;
    // Looks one path up; false with error text when it is not there.
    bool (*Stat)(const std::string& path, ArcFileInfo* info, std::string* error);
    // Every entry of a directory except . and ..; false with error text.
    bool (*List)(const std::string& dir, std::vector<ArcFileInfo>* entries, std::string* error);
    // The absolute, normalised form of path (no trailing separator except for a root).
    std::string (*FullPath)(const std::string& path);
    // Path comparison of the file system (case-insensitive on Windows).
    bool (*SamePath)(const std::string& a, const std::string& b);

    void* (*OpenRead)(const std::string& path, std::string* error);
    // Bytes read, 0 at the end, -1 with error text.
    long (*Read)(void* file, void* buffer, size_t size, std::string* error);
    void (*CloseRead)(void* file);

    // A new, unique file in dir; its path is stored in *path.
    void* (*CreateTemp)(const std::string& dir, std::string* path, std::string* error);
    bool (*Write)(void* file, const void* data, size_t size, std::string* error);
    bool (*Seek)(void* file, uint64_t offset, std::string* error);
    bool (*Truncate)(void* file, std::string* error);       // at the current offset
    bool (*CloseWrite)(void* file, std::string* error);     // false when the data did not reach the disk
    // Puts the finished file onto target, replacing what was there, never leaving half a file.
    bool (*Replace)(const std::string& from, const std::string& target, std::string* error);
    void (*Remove)(const std::string& path);
};

// True when path's last character is the separator, read character by character:
// the trail byte of a double-byte character (表 is 0x95 0x5C) is never a backslash.
inline bool EndsWithSeparator(const ArcFs& fs, const std::string& path) {
    const char* last = FindLastChar932(path.c_str(), fs.separator);
    return last && last[1] == '\0';
}

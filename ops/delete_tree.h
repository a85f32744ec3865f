// Deleting a directory tree chosen in the list, then scanning the old root again.
// The order of the steps and the decisions live here; the platform's removals,
// questions and redisplay come through DeleteOps, the listing, status bar, drain
// and error list through Host.
#pragma once
#include <cstdint>

enum LinkCheck { PlainEntry = 0, LinkEntry = 1, LinkUnknown = -1 };

struct DeleteOps {
    // Yes/no question box; true only for yes.
    bool (*Confirm)(const char* text, const char* caption);
    // LinkEntry when path is a junction or a symbolic link (to a file or a directory):
    // such an entry is removed as a link and never entered. LinkUnknown (last error
    // set) when that cannot be told: the entry is left alone.
    int (*CheckLink)(const char* path, uint32_t attributes);
    // Removes the link itself, never what it points to; false (last error set) when it cannot.
    bool (*RemoveLink)(const char* path, uint32_t attributes);
    bool (*ClearAttributes)(const char* path);      // SetFileAttributesA(FILE_ATTRIBUTE_NORMAL)
    bool (*RemoveFile)(const char* path);           // DeleteFileA
    bool (*RemoveDirectory)(const char* path);      // RemoveDirectoryA
    // Looks path itself up (FindFirstFileA on it); false with the last error set when absent.
    bool (*LookUp)(const char* path, uint32_t* attributes);
    void (*SetCommandState)(bool busy);
    // After CurrentLevel and CurrentPath are set: retitles the main window, scans
    // CurrentPath and empties the main list.
    void (*Rescan)();
    // Lists the top level, shows the drive line of path and remeasures the columns.
    void (*ShowTopLevel)(const char* path);
    void (*ShowDriveStatus)(const char* path);
};

// Asks, deletes path (no trailing backslash) and all below it, rescans rescanPath and
// lists its top level. recursive 0 leaves sub-directories alone. Returns 0.
int DeleteTree(const DeleteOps& ops, const char* path, const char* rescanPath, int recursive);

// Deletes the entries of directory; 0 when its listing ran to the end, -1 when the
// user stopped (AbortFlag, or a quit met while draining).
int DeleteContents(const DeleteOps& ops, const char* directory, int recursive);

// Deletes one file, empty directory or link: -1 when a read-only entry was declined,
// otherwise non-zero on success and 0 on failure.
int DeleteEntry(const DeleteOps& ops, const char* path, uint32_t attributes);

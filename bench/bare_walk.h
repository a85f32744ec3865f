// The plainest walk of a tree: FindFirstFileA/FindNextFileA and nothing else, the
// figure a scan is set beside.
#pragma once
#include "engine/file_system.h"
#include <windows.h>
#include <cstring>
#include <string>

// Counts the directories and files below dir (ending in a backslash) into the counters.
inline void BareWalk(const std::string& dir, unsigned* directories, unsigned* files) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir + "*.*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!std::strcmp(data.cFileName, ".") || !std::strcmp(data.cFileName, "..")) continue;
            ++*directories;
            BareWalk(dir + data.cFileName + "\\", directories, files);
        } else {
            ++*files;
        }
    } while (FindNextFileA(h, &data));
    FindClose(h);
}

// The same walk through the file-system table: each directory opened relative to its
// parent by its true name and listed through its handle, the scan's calls and no more.
inline void SeamWalk(FsNode* parent, const char16_t* name, unsigned* directories, unsigned* files) {
    FsNode* dir = nullptr;
    if (Fs->Open(parent, name, FsList, &dir) != 0) return;
    FsEntry entry;
    while (Fs->Next(dir, &entry) == 0) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!std::strcmp(entry.text, ".") || !std::strcmp(entry.text, "..")) continue;
            ++*directories;
            SeamWalk(dir, entry.name, directories, files);
        } else {
            ++*files;
        }
    }
    Fs->Close(dir);
}

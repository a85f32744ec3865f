// The plainest walk of a tree: FindFirstFileA/FindNextFileA and nothing else, the
// figure a scan is set beside.
#pragma once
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

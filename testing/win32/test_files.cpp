/*
 * Makes, reads, lists and removes real files for tests through the ANSI Win32 calls. Directory
 * names are passed with their trailing backslash, because file names are simply appended to them.
 */
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>

std::string MakeTempDirectory(const std::string& name) {
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0) return "";
    // The process id keeps test programs running side by side apart. Within one process the same
    // name gives the same directory, with whatever it still holds.
    std::string dir = std::string(temp) + "kestrel-" + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

void WriteTestFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD size = static_cast<DWORD>(content.size()), written = 0;
    if (size) WriteFile(file, content.data(), size, &written, nullptr);
    CloseHandle(file);
    // Empty content skips WriteFile, so 0 equals 0 here. A failed assertion only leaves this
    // function; the caller carries on.
    ASSERT_EQ(written, size) << path;
}

std::string ReadTestFile(const std::string& path) {
    // Sharing for writing lets the file be read while another handle still has it open for output.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string content;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) content.append(buffer, n);
    CloseHandle(file);
    return content;
}

void RemoveTestTree(const std::string& dir) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir + "*.*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            // Subdirectories are emptied first, since RemoveDirectoryA removes only an empty
            // directory.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTestTree(dir + name + "\\");
            else DeleteFileA((dir + name).c_str());
        } while (FindNextFileA(h, &data));
        // Closed before the directory is removed, because an open search handle can keep it in
        // use.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

std::vector<std::string> TestFileNames(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (lstrcmpA(f.cFileName, ".") && lstrcmpA(f.cFileName, "..")) names.push_back(f.cFileName);
    } while (FindNextFileA(h, &f));
    FindClose(h);
    // The order in which names are found depends on the file system; sorting gives tests a fixed
    // one to compare with.
    std::sort(names.begin(), names.end());
    return names;
}

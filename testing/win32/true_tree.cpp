/*
 * Makes and removes trees whose names the ANSI code page may not hold, through the wide Win32
 * calls. Paths travel as UTF-16 in u16string and become wstring only at the calls; wchar_t has 16
 * bits on Windows, so copying unit by unit keeps surrogate pairs whole.
 */
#include "testing/win32/true_tree.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>

std::wstring LongPath(const std::u16string& path) {
    // This prefix lifts the MAX_PATH limit and turns off path normalization, so path must be
    // absolute, with backslashes and no "." or ".." parts.
    return L"\\\\?\\" + std::wstring(path.begin(), path.end());
}

std::u16string TrueTempDirectory(const std::string& name) {
    std::string dir = MakeTempDirectory(name);
    wchar_t wide[MAX_PATH * 2] = L"";
    MultiByteToWideChar(CP_ACP, 0, dir.c_str(), -1, wide, MAX_PATH * 2);
    std::wstring w = wide;
    return std::u16string(w.begin(), w.end());
}

std::string Utf8(const std::u16string& text) {
    std::wstring w(text.begin(), text.end());
    char out[4096] = "";
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}

// root must exist and end in a backslash: lines are appended to it as they are, and only
// directories below it are made.
void MakeTrueTree(const std::u16string& root, const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
        bool isDir = !line.empty() && line.back() == u'\\';
        std::u16string path = line;
        size_t size = 0;
        // The last space separates the size, so "a b\f.dat 1000" gives the path "a b\f.dat" and
        // 1000 bytes. A file line without a size is an empty file and must contain no space.
        size_t space = line.rfind(u' ');
        if (!isDir && space != std::u16string::npos) {
            path = line.substr(0, space);
            size = std::stoul(std::string(line.begin() + static_cast<long>(space) + 1, line.end()));
        }
        // Makes each parent in turn: "a\b\f.dat 10" makes a, then a\b. Lines may share
        // directories, so one that already exists is accepted.
        for (size_t slash = path.find(u'\\'); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1)) {
            std::wstring dir = LongPath(root + path.substr(0, slash));
            if (!CreateDirectoryW(dir.c_str(), nullptr)) {
                ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << Utf8(root + path);
            }
        }
        if (isDir) continue;
        HANDLE file = CreateFileW(LongPath(root + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8(root + path);
        std::string content(size, 'x');
        DWORD written = 0;
        if (size) WriteFile(file, content.data(), static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, size) << Utf8(root + path);
    }
}

void RemoveTrueTree(const std::u16string& root) {
    std::u16string dir = root;
    if (!dir.empty() && dir.back() != u'\\') dir += u'\\';
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((LongPath(dir) + L"*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring w = data.cFileName;
            std::u16string name(w.begin(), w.end());
            if (name == u"." || name == u"..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTrueTree(dir + name + u"\\");
            else DeleteFileW(LongPath(dir + name).c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    // Drops the trailing backslash that the joins above needed, to name the directory itself.
    std::u16string self = dir.substr(0, dir.size() - 1);
    RemoveDirectoryW(LongPath(self).c_str());
}

// The program's main window in a benchmark's own process, as start-up makes it.
#pragma once
#include "settings/defaults.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The directory argument (with its closing backslash) into tree, or a usage line and false.
inline bool TreeArgument(int argc, char** argv, const char* program, std::string* tree) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", program);
        return false;
    }
    *tree = argv[1];
    if (tree->back() != '\\') *tree += '\\';
    return true;
}

// The shell's platform tables in force; before the window, so that a caller may wrap them.
inline void ReadyShell() {
    AppInstance = GetModuleHandleA(nullptr);
    InitCommonControls();
    RegisterMainClass(AppInstance);
    InstallShellHost();
}

// The window keeps its scans in %APPDATA%: for a benchmark, a folder of the run's own under
// the Linux /tmp (never the prefix's, which every test copies), shared with the processes it
// starts and removed when the run that made it ends.
inline void RemoveBenchApplicationData() {
    char dir[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("KESTREL_BENCH_APPDATA_OWNER", dir, sizeof dir)) return;
    const std::string scans = std::string(dir) + "\\Kestrel\\scans\\";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((scans + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((scans + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(scans.c_str());
    RemoveDirectoryA((std::string(dir) + "\\Kestrel").c_str());
    RemoveDirectoryA(dir);
}

inline void UseBenchApplicationData() {
    char dir[MAX_PATH] = "";
    if (GetEnvironmentVariableA("KESTREL_BENCH_APPDATA", dir, sizeof dir) == 0) {
        std::snprintf(dir, sizeof dir, "Z:\\tmp\\kestrel-bench-appdata-%lu", GetCurrentProcessId());
        CreateDirectoryA(dir, nullptr);
        SetEnvironmentVariableA("KESTREL_BENCH_APPDATA", dir);
        SetEnvironmentVariableA("KESTREL_BENCH_APPDATA_OWNER", dir);
        std::atexit(RemoveBenchApplicationData);
    } else {
        SetEnvironmentVariableA("KESTREL_BENCH_APPDATA_OWNER", nullptr);
    }
    SetEnvironmentVariableA("APPDATA", dir);
}

// The main window with default settings, sorted by size descending.
inline bool OpenBenchWindow() {
    UseBenchApplicationData();
    ApplyDefaults(&Settings);
    Settings.Sort = 3;
    return CreateMainWindow(SW_SHOWNORMAL) != nullptr;
}

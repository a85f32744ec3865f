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

// The main window with default settings, sorted by size descending.
inline bool OpenBenchWindow() {
    ApplyDefaults(&Settings);
    Settings.Sort = 3;
    return CreateMainWindow(SW_SHOWNORMAL) != nullptr;
}

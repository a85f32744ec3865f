// A scan through the real main window (status bar, list, drains of a live message queue)
// beside a bare FindFirstFileA/FindNextFileA walk of the same tree, in one run.
// usage: window_bench.exe <directory, Windows path>
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include <commctrl.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BareWalk(const std::string& dir, unsigned* directories, unsigned* files) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_bench <directory>\n");
        return 2;
    }
    std::string tree = argv[1];
    if (tree.back() != '\\') tree += '\\';
    AppInstance = GetModuleHandleA(nullptr);
    InitCommonControls();
    RegisterMainClass(AppInstance);
    InstallShellHost();
    ApplyDefaults(&Settings);
    Settings.Sort = 3;
    if (!CreateMainWindow(SW_SHOWNORMAL)) return 1;

    unsigned directories = 0, files = 0;
    auto start = std::chrono::steady_clock::now();
    BareWalk(tree, &directories, &files);
    double bare = Seconds(start);

    lstrcpynA(CurrentPath, tree.c_str(), PathBufferSize);
    start = std::chrono::steady_clock::now();
    int ran = StartScan();
    double scan = Seconds(start);
    LRESULT listed = SendMessageA(MainList, LB_GETCOUNT, 0, 0);

    std::printf("tree %s: %u directories, %u files\n", tree.c_str(), directories, files);
    std::printf("  %-34s %8.3f s\n", "bare FindFirst/FindNext walk", bare);
    std::printf("  %-34s %8.3f s  (%.2f x the bare walk; %u rows, %ld listed%s)\n",
                "StartScan through the main window", scan, bare > 0 ? scan / bare : 0.0, DirTab.count,
                static_cast<long>(listed), ran == 0 ? "" : ", NOT RUN");
    DestroyWindow(MainWindow);
    return 0;
}

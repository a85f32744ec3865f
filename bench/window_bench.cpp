// A scan through the real main window (status bar, list, drains of a live message queue)
// beside a bare FindFirstFileA/FindNextFileA walk of the same tree, in one run.
// usage: window_bench.exe <directory, Windows path>
#include "bench/bare_walk.h"
#include "bench/bench_window.h"
#include "bench/host_profile.h"
#include "bench/rounds.h"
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
#include <string>

int main(int argc, char** argv) {
    std::string tree;
    if (!TreeArgument(argc, argv, "window_bench", &tree)) return 2;
    ReadyShell();
    if (!OpenBenchWindow()) return 1;

    unsigned directories = 0, files = 0;
    int ran = 0;
    auto bare = [&] {
        directories = files = 0;
        BareWalk(tree, &directories, &files);
    };
    auto scan = [&] {
        SetCurrentPath(tree.c_str());
        ran |= StartScan();
    };
    std::printf("tree %s\n", tree.c_str());
    rounds::Compare("bare", bare, "StartScan", scan, rounds::Count());
    LRESULT listed = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
    std::printf("  %u directories, %u files; %u rows, %ld listed%s\n", directories, files, DirTab.count,
                static_cast<long>(listed), ran == 0 ? "" : ", NOT RUN");
    profile::Install(&ShellRun);
    double profiled = rounds::Time(scan);
    profile::Remove();
    std::printf("profile of one StartScan (wrapped calls, slower than the rounds):\n");
    profile::Print(profiled);
    DestroyWindow(MainWindow);
    return 0;
}

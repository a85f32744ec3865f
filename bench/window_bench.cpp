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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

LARGE_INTEGER abortedAt;

// As the abort command does, from a timer the scan's own drains dispatch.
void CALLBACK AbortNow(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    QueryPerformanceCounter(&abortedAt);
    AbortFlag = true;
}

}  // namespace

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

    // How soon the scan answers an abort made at points spread over its walk: from the
    // abort until StartScan returns and the window is told (a worker still in a platform
    // call is not waited for: the next scan waits for it).
    std::printf("an abort during StartScan, answered after:\n");
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> answers;
    for (UINT delay : {200u, 700u, 1300u, 2100u, 3000u}) {
        abortedAt.QuadPart = 0;
        UINT_PTR timer = SetTimer(nullptr, 0, delay, AbortNow);
        scan();
        KillTimer(nullptr, timer);   // the walk may have ended first
        LARGE_INTEGER done;
        QueryPerformanceCounter(&done);
        if (abortedAt.QuadPart == 0) continue;
        double ms = 1000.0 * static_cast<double>(done.QuadPart - abortedAt.QuadPart) / frequency.QuadPart;
        answers.push_back(ms);
        std::printf("  abort at %4u ms: %7.1f ms\n", delay, ms);
    }
    if (!answers.empty())
        std::printf("  %-28s %7.1f ms (of %zu aborts)\n", "longest", *std::max_element(answers.begin(), answers.end()),
                    answers.size());
    AbortFlag = false;
    DestroyWindow(MainWindow);
    return 0;
}

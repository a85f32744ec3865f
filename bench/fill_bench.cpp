// A wide directory through the real main window: the time from the end of the walk until
// StartScan returns and the window answers again (roll-up, sorts, the fill of the list,
// the columns), then re-sorts by name and by size, and lines added to the visible error
// list. Figures only: nothing here fails on time.
// usage: fill_bench.exe <directory with many sub-directories, Windows path>
#include "bench/bench_window.h"
#include "bench/rounds.h"
#include "engine/host.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/errorlist.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

RunObserver timed;
const RunObserver* shell;
LARGE_INTEGER walkEnded;

// The roll-up's first status text marks the end of the walk.
void MarkWalkEnd(const char* text) {
    if (std::strcmp(text, "只今、調査中です！！") == 0) QueryPerformanceCounter(&walkEnded);
    shell->ShowStatus(text);
}

double SecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// Until every message the work left behind (paints included) has been handled.
void Settle() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

double TimeCommand(int id) {
    return rounds::Time([id] {
        SendMessageA(MainWindow, WM_COMMAND, id, 0);
        Settle();
    });
}

void Report(const char* what, std::vector<double> times) {
    std::printf("  %-40s median %8.3f s  (", what, rounds::Median(times));
    for (size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? " " : "", times[i]);
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string tree;
    if (!TreeArgument(argc, argv, "fill_bench", &tree)) return 2;
    ReadyShell();
    shell = ShellRun.observer;
    timed = *shell;
    timed.ShowStatus = MarkWalkEnd;
    ShellRun.observer = &timed;
    if (!OpenBenchWindow()) return 1;

    int rounds = rounds::Count();
    std::vector<double> walks, afterWalk, byName, bySize;
    for (int r = 0; r < rounds; ++r) {
        SetCurrentPath(tree.c_str());
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        walkEnded.QuadPart = 0;
        if (StartScan() != 0) return 1;
        Settle();
        double whole = SecondsSince(start);
        double after = walkEnded.QuadPart ? SecondsSince(walkEnded) : 0;
        walks.push_back(whole - after);
        afterWalk.push_back(after);
        byName.push_back(TimeCommand(CMD_KEYNAME));
        bySize.push_back(TimeCommand(CMD_KEYSIZE));
    }
    // Parts of the figures above, each alone.
    std::vector<double> fills, columns, sorts, sortsByName;
    for (int r = 0; r < rounds; ++r) {
        fills.push_back(rounds::Time([] {
            SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
            FillListTopLevel(MainList);
            Settle();
        }));
        columns.push_back(rounds::Time([] {
            SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
            Settle();
        }));
        sortsByName.push_back(rounds::Time([] {
            SortExtTable(*ShellRun.observer, SortNameAscending);
            SortDirTable(*ShellRun.observer, SortNameAscending);
        }));
        sorts.push_back(rounds::Time([] {
            SortExtTable(*ShellRun.observer, Settings.Sort);
            SortDirTable(*ShellRun.observer, Settings.Sort);
        }));
    }
    std::printf("tree %s: %u rows, %ld listed\n", tree.c_str(), DirTab.count,
                static_cast<long>(SendMessageA(MainList, LB_GETCOUNT, 0, 0)));
    Report("walk", walks);
    Report("end of the walk until the window answers", afterWalk);
    Report("re-sort by name", byName);
    Report("re-sort by size", bySize);
    Report("of these: the fill of the list", fills);
    Report("of these: the columns measured", columns);
    Report("of these: both tables sorted by name", sortsByName);
    Report("of these: both tables sorted by size", sorts);

    // Two lines per unreadable directory, into the error list while it is shown.
    const int unreadable = 5000;
    Settings.ErrOut = 1;
    UpdateErrorWindowShown();
    std::vector<double> logs;
    for (int r = 0; r < rounds; ++r) {
        ClearErrorList();
        Settle();
        logs.push_back(rounds::Time([] {
            for (int i = 0; i < unreadable; ++i) {
                SetLastError(ERROR_ACCESS_DENIED);
                LogLastError("Z:\\UNREADABLE\\DIRECTORY");
            }
            Settle();
        }));
    }
    std::printf("error list shown: %d directories logged\n", unreadable);
    Report("log lines and repaint", logs);
    DestroyWindow(MainWindow);
    return 0;
}

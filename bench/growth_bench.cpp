// What grew since the last scan, through the real main window: the time from the end of the
// walk until the window answers with and without the comparison (a level of 200,000
// directories against its kept scan), the window's peak memory either way (each in a
// process of its own), and the window's scan of the benchmark tree with and without keeping
// it. Figures only: nothing here fails on time. The kept scans go to a folder of the run's own.
// usage: growth_bench.exe <wide directory> <benchmark tree>      (Windows paths)
//        growth_bench.exe /memory:off|on <wide directory>         (one measured process)
#include "bench/bench_window.h"
#include "bench/rounds.h"
#include "engine/earlier_figures.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/win32/kept_scan_files.h"
#include "shell/win32/command_state.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/levels.h"
#include "view/win32/list_fill.h"
#include <psapi.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Until every message the work left behind (paints included) has been handled.
void Settle() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Scan(const std::string& tree) {
    SetCurrentPath(tree.c_str());
    const bool ran = StartScan() == 0;
    Settle();
    return ran;
}

// What the window does once a walk is over, from the roll-up's tables on: listed, compared
// when asked, kept when asked.
double ListAgain(bool compare) {
    Settings.DspChange = compare ? 1 : 0;
    return rounds::Time([] {
        SetCommandState(true);
        SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
        ListCompleteScan(CurrentPath);
        SetCommandState(false);
        Settle();
    });
}

PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// One process: the wide level scanned, compared with its kept scan or not; its peak, and the
// private memory it holds once listed (the walk's peak can hide what the comparison keeps;
// under Wine that is the process's anonymous resident memory), then its working set.
int MeasureMemory(bool compare, const std::string& wide) {
    Settings.KeepScans = 1;
    Settings.DspChange = compare ? 1 : 0;
    if (!Scan(wide)) return 1;
    const PROCESS_MEMORY_COUNTERS counters = MemoryCounters();
    // Said, so that a comparison that never happened is not taken for a cheap one.
    std::printf("%.1f %.1f %.1f %s\n", counters.PeakWorkingSetSize / 1048576.0, counters.PagefileUsage / 1048576.0,
                counters.WorkingSetSize / 1048576.0, ComparedWithEarlier(&DirTab) ? "compared" : "plain");
    DestroyWindow(MainWindow);
    return 0;
}

struct Memory {
    double peak = 0, held = 0;   // MB
};

Memory ChildMemory(const char* self, bool compare, const std::string& wide) {
    // Without its closing backslash, which would take the closing quote for a character.
    const std::string directory = wide.substr(0, wide.size() - 1);
    std::string command = std::string("\"") + self + "\" /memory:" + (compare ? "on" : "off") + " \"" + directory + "\"";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(self, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return {};
    CloseHandle(writeEnd);
    std::string out;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(readEnd);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (out.find(compare ? " compared" : " plain") == std::string::npos) {
        std::printf("  the measured process did not do what it was asked: %s\n", out.c_str());
        return {};
    }
    Memory memory;
    std::sscanf(out.c_str(), "%lf %lf", &memory.peak, &memory.held);
    return memory;
}

void Report(const char* what, const std::vector<double>& values, const char* unit) {
    std::printf("  %-44s median %9.3f %s  (", what, rounds::Median(values), unit);
    for (size_t i = 0; i < values.size(); ++i) std::printf("%s%.3f", i ? " " : "", values[i]);
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: growth_bench <wide directory> <benchmark tree>\n");
        return 2;
    }
    std::string first = argv[1], second = argv[2];
    if (second.back() != '\\') second += '\\';
    ReadyShell();
    if (!OpenBenchWindow()) return 1;
    if (first.rfind("/memory:", 0) == 0) return MeasureMemory(first == "/memory:on", second);
    const std::string wide = first.back() == '\\' ? first : first + '\\';
    const int count = rounds::Count();

    // The wide level scanned once and kept, as the scan itself; kept once more, as the
    // earlier scan every round compares with.
    Settings.KeepScans = 0;
    Settings.DspChange = 0;
    if (!Scan(wide)) return 1;
    if (KeepScan(*ShellRun.observer, "2024-05-06 07:08:09").empty()) return 1;
    std::printf("level %s: %u rows, kept as the earlier scan\n", wide.c_str(), DirTab.count);
    Settings.KeepScans = 1;
    std::vector<double> plain, compared;
    for (int r = 0; r < count; ++r) {
        const bool compareFirst = r % 2 == 1;
        if (compareFirst) compared.push_back(ListAgain(true));
        plain.push_back(ListAgain(false));
        if (!compareFirst) compared.push_back(ListAgain(true));
    }
    Report("end of the walk until the window answers", plain, "s");
    Report("the same, compared with the earlier scan", compared, "s");
    std::printf("  %-44s median %9.3f s\n", "so comparing adds", rounds::Median(compared) - rounds::Median(plain));
    Settings.DspChange = 0;
    std::vector<double> keeping;
    for (int r = 0; r < count; ++r) keeping.push_back(rounds::Time([] { KeepScan(*ShellRun.observer, "2024-05-06 07:08:09"); }));
    Report("keeping its scan alone (200,000 rows)", keeping, "s");

    std::vector<double> peakOff, peakOn, heldOff, heldOn;
    for (int r = 0; r < 2; ++r) {
        const Memory off = ChildMemory(argv[0], false, wide), on = ChildMemory(argv[0], true, wide);
        peakOff.push_back(off.peak);
        peakOn.push_back(on.peak);
        heldOff.push_back(off.held);
        heldOn.push_back(on.held);
    }
    Report("peak memory, scanned", peakOff, "MB");
    Report("peak memory, scanned and compared", peakOn, "MB");
    std::printf("  %-44s %9.2fx\n", "ratio", rounds::Median(peakOn) / rounds::Median(peakOff));
    Report("private memory once listed, scanned", heldOff, "MB");
    Report("private memory once listed, compared", heldOn, "MB");
    std::printf("  %-44s %9.2fx\n", "ratio", rounds::Median(heldOn) / rounds::Median(heldOff));

    std::printf("tree %s: the window's scan without and with keeping it\n", second.c_str());
    // Keeping alone, beside the scan, is steadier than the difference of two scans on a
    // loaded machine.
    Settings.KeepScans = 1;
    std::vector<double> scans, keeps;
    for (int r = 0; r < count; ++r) {
        scans.push_back(rounds::Time([&] { Scan(second); }));
        keeps.push_back(rounds::Time([] { KeepScan(*ShellRun.observer, "2024-05-06 07:08:09"); }));
    }
    Report("the window's scan, not kept", scans, "s");
    Report("keeping it alone", keeps, "s");
    std::printf("  %-44s %9.1f %%\n", "keeping's share of the scan",
                100.0 * rounds::Median(keeps) / rounds::Median(scans));
    rounds::Compare(
        "not kept",
        [&] {
            Settings.KeepScans = 1;
            Scan(second);
        },
        "kept",
        [&] {
            Settings.KeepScans = 0;
            Scan(second);
        },
        count);
    DestroyWindow(MainWindow);
    return 0;
}

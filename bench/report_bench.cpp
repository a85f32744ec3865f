// Prints the time of a scan of a generated tree beside the time of building each clipboard
// report of the same table, for growing tree sizes.
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/report_text.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/scan_setup.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fractional milliseconds, so that a report built in less than one still shows a figure; the
// steady clock does not jump when the system time is set.
double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Parents of nine children each, one file in every directory.
void AddTree(int directories) {
    std::vector<std::string> lines;
    // Each parent stands for ten directories, itself and its nine children: 1000 asks for parents
    // 0 to 99, which makes 1000 below the root. A figure that is not a multiple of ten is rounded
    // up to the next.
    for (int parent = 0; parent * 10 < directories; ++parent) {
        std::string name = "PARENT" + std::to_string(parent) + "\\";
        lines.push_back(name + "own.txt 100");
        for (int child = 0; child < 9; ++child)
            lines.push_back(name + "CHILD" + std::to_string(child) + "\\file.dat " + std::to_string(1000 + child));
    }
    AddFakeTree("C:\\BENCH\\", lines);
}

// Builds the report as the clipboard command does: measured, then written once.
double BuildReport(ReportKind kind, uint64_t* bytes) {
    auto start = std::chrono::steady_clock::now();
    uint64_t length = MeasureReport(kind);
    char* text = static_cast<char*>(std::malloc(length + 1));
    // A failed allocation skips the write. Either failure only prints a line, and the time is
    // still returned.
    if (text == nullptr || WriteReport(kind, text, length + 1) != 0) std::printf("report failed\n");
    // Read before the buffer is freed, so the figure covers measuring, allocating and writing, but
    // not the release.
    double ms = Milliseconds(start);
    std::free(text);
    *bytes = length;
    return ms;
}

}  // namespace

int main() {
    std::printf("%12s %10s %10s %12s %10s %12s %10s %12s\n", "directories", "scan ms", "sort ms",
                "full-path ms", "tree ms", "tree bytes", "level ms", "full bytes");
    // Each size sets up its own host, settings and tree, and ends them before the next begins.
    for (int directories : {1000, 10000, 100000}) {
        InstallFakeHost();
        Settings = SettingsRecord{};
        Settings.DspExt = DirectoryMode;
        Settings.DspByte = UnitByte;
        Settings.DRVFlag = 1;
        Settings.CurClipCopy = 1;
        Settings.CutPathCopy = 1;
        if (ReadyFakeScan() != 0) return 1;
        // The ull suffix makes the product 64-bit: 16,384,000,000 does not fit in 32 bits.
        ScanDriveCapacity = 4096ull * 4000000;   // room for the largest tree
        AddTree(directories);

        char path[PathBufferSize] = "C:\\BENCH\\";
        auto start = std::chrono::steady_clock::now();
        ScanWithSettings(FakeRun(), path);
        double scanMs = Milliseconds(start);
        // Done after the scan's time is taken, so that it counts in no figure.
        SetScanRoot(path, ScanRootTruePath);
        SetCurrentPath(path, CurrentTruePath);
        SetCurrentLevel(1);

        uint64_t fullBytes = 0, treeBytes = 0, levelBytes = 0;
        start = std::chrono::steady_clock::now();
        // The only sort that is timed; those for the other two reports run between the
        // measurements.
        SortDirTable(FakeObserver(), ReportSortRequest(FullPathReport));
        double sortMs = Milliseconds(start);
        double fullMs = BuildReport(FullPathReport, &fullBytes);
        SortDirTable(FakeObserver(), ReportSortRequest(TreeReport));
        double treeMs = BuildReport(TreeReport, &treeBytes);
        // The level report takes its order from the settings, where the other two ask
        // ReportSortRequest for theirs.
        SortDirTable(FakeObserver(), Settings.Sort);
        double levelMs = BuildReport(LevelReport, &levelBytes);
        // The first column is the table's own row count, not the number asked for; the last is the
        // size of the full-path report, though it follows the level report's time.
        std::printf("%12u %10.1f %10.1f %12.1f %10.1f %12llu %10.1f %12llu\n", DirTab.count, scanMs, sortMs,
                    fullMs, treeMs, static_cast<unsigned long long>(treeBytes), levelMs,
                    static_cast<unsigned long long>(fullBytes));
        EndFakeScan();
    }
    return 0;
}

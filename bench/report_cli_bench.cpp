// kestrel-report /CSV as a user runs it (its own process, the whole scan, the CSV
// written to a file) beside a bare FindFirstFileA/FindNextFileA walk of the same tree,
// in one run; and the program's peak memory, read from its process while it runs.
// usage: report_cli_bench.exe <directory> <kestrel-report.exe>   (Windows paths)
#include "bench/bare_walk.h"
#include "bench/rounds.h"
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <string>

namespace {

struct Child {
    DWORD exitCode = 0xFFFFFFFF;
    SIZE_T peak = 0;
};

// Runs the program and waits for it, reading its peak working set every few milliseconds:
// an ended process may no longer answer.
Child RunChild(const std::string& program, const std::string& arguments) {
    Child child;
    std::string command = "\"" + program + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return child;
    for (;;) {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters) && counters.PeakWorkingSetSize > child.peak)
            child.peak = counters.PeakWorkingSetSize;
        if (WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0) break;
    }
    GetExitCodeProcess(pi.hProcess, &child.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: report_cli_bench <directory> <kestrel-report.exe>\n");
        return 2;
    }
    std::string tree = argv[1];
    if (tree.back() != '\\') tree += '\\';
    const std::string program = argv[2];
    // Beside the tree, not in the prefix, which the benchmarks share.
    const std::string parent = tree.substr(0, tree.find_last_of('\\', tree.size() - 2) + 1);
    const std::string csv = parent + "kestrel-report-bench.csv";

    unsigned directories = 0, files = 0;
    Child last;
    SIZE_T peak = 0;
    auto bare = [&] {
        directories = files = 0;
        BareWalk(tree, &directories, &files);
    };
    auto report = [&] {
        last = RunChild(program, "/CSV \"/O:" + csv + "\" \"" + tree.substr(0, tree.size() - 1) + "\"");
        if (last.peak > peak) peak = last.peak;
    };
    std::printf("tree %s\n", tree.c_str());
    rounds::Compare("bare", bare, "report", report, rounds::Count());
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(csv.c_str(), GetFileExInfoStandard, &data);
    std::printf("  %u directories, %u files; kestrel-report /CSV exit code %lu, CSV of %lu bytes\n", directories,
                files, static_cast<unsigned long>(last.exitCode), static_cast<unsigned long>(data.nFileSizeLow));
    std::printf("  peak working set of kestrel-report /CSV: %.1f MB (largest over the rounds)\n", peak / 1048576.0);
    DeleteFileA(csv.c_str());
    return 0;
}

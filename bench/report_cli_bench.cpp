// kestrel-report /CSV as a user runs it (its own process, the whole scan, the CSV
// written to a file) beside a bare FindFirstFileA/FindNextFileA walk of the same tree,
// in one run; and the program's peak memory, read from its process while it runs, of
// that run and of growth listings against earlier CSVs of up to a million directories.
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

// An earlier CSV of root with directories rows below it, as kestrel-report writes one;
// returns its size in bytes.
uint64_t WriteEarlierCsv(const std::string& path, const std::string& root, unsigned directories) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fprintf(f, "\xEF\xBB\xBFScanned,2024-05-06 07:08:09,%s\r\n"
                    "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories\r\n"
                    ".,%s,0,0,0,0,%u,0,0,0,%u\r\n",
                 root.c_str(), root.c_str(), directories, directories);
    for (unsigned i = 0; i < directories; ++i)
        std::fprintf(f, "dir,%s\\directory %07u,1,%u,%u,1,0,%u,%u,1,0\r\n", root.c_str(), i, 1000 + i, 3096 - i % 3000,
                     1000 + i, 3096 - i % 3000);
    std::fprintf(f, "TOTAL,%s,0,0,0,0,%u,,,,\r\n", root.c_str(), directories);
    uint64_t size = static_cast<uint64_t>(std::ftell(f));
    std::fclose(f);
    return size;
}

// kestrel-report's memory while it compares a small tree with earlier CSVs of ever more
// directories: it grows with the directories, never with a copy of the file.
void EarlierCsvMemory(const std::string& program, const std::string& parent) {
    const std::string root = parent + "kestrel-report-growth";
    CreateDirectoryA(root.c_str(), nullptr);
    const std::string earlier = parent + "kestrel-report-earlier.csv", out = parent + "kestrel-report-growth.csv";
    for (unsigned directories : {100000u, 500000u, 1000000u}) {
        uint64_t bytes = WriteEarlierCsv(earlier, root, directories);
        Child child = RunChild(program, "/CSV \"/D:" + earlier + "\" \"/O:" + out + "\" \"" + root + "\"");
        std::printf("  earlier CSV of %6.1f MB, %7u directories: exit code %lu, peak working set %6.1f MB\n",
                    bytes / 1048576.0, directories, static_cast<unsigned long>(child.exitCode),
                    child.peak / 1048576.0);
    }
    DeleteFileA(earlier.c_str());
    DeleteFileA(out.c_str());
    RemoveDirectoryA(root.c_str());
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
    EarlierCsvMemory(program, parent);
    return 0;
}

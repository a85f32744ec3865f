// Prints, side by side: a bare listing of a tree on disk, the full scan of it
// (Windows build), and the engine alone on directory rows held in memory, with
// the peak memory of each. Figures only: nothing here fails on time.
#include "engine/file_system.h"
#include "engine/cp932.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/rollup.h"
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/scan_options.h"
#include "settings/settings.h"
#include "testing/counted_memory.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#include "engine/win32/win32_host.h"
#include "bench/bare_walk.h"
#include "bench/host_profile.h"
#include "bench/rounds.h"
#else
#include <sys/resource.h>
#endif

namespace {

// Read from steady_clock, which never runs backwards, so setting the system time during a run
// can't distort a figure.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A high-water mark of the whole process since it started, not of one step: it never falls, so
// whatever ran earlier is included.
double PeakMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / 1048576.0;
#else
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division by 1024 makes megabytes; the Windows
    // counter above is in bytes.
    return usage.ru_maxrss / 1024.0;
#endif
}

#ifndef _WIN32
// The native side has no platform: a clock and quiet everything else.
uint32_t Clock() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the tick wraps to 0 after about 49.7 days; unsigned
    // subtraction of two ticks still gives the right interval across one wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
// lstrcmpiA's stand-in: the key folds ASCII letters and keeps double-byte characters.
uint32_t NoCaseKey(const char* text, char* key, uint32_t size) {
    uint32_t n = 0;
    for (const char* p = text;; p = NextChar932(p)) {
        // Asks for room for a double-byte character before knowing which kind comes next; 0 tells
        // the caller that the key did not fit.
        if (n + 2 >= size) return 0;
        // The second byte of a double-byte character can have the value of an ASCII letter, so
        // both bytes are copied unfolded; folding it would turn one character into another.
        if (NextChar932(p) - p == 2) {
            key[n++] = p[0];
            key[n++] = p[1];
            continue;
        }
        // The closing zero is stored before the return, so the length counts it: "ab" gives 3.
        key[n++] = static_cast<char>(FoldAscii932(*p));
        if (!*p) return n;
    }
}
int CompareNoCase(const char* a, const char* b) {
    char x[64], y[64];
    NoCaseKey(a, x, sizeof x);
    NoCaseKey(b, y, sizeof y);
    return std::strcmp(x, y);
}
const MessagePump quietPump = {[]() { return false; }, []() {}, Clock};
const DriveQueries quietDrives = {
    [](char* b, uint32_t) { b[0] = 0; return 0u; },
    [](const char*, uint32_t* s, uint32_t* b, uint32_t* f, uint32_t* t) { *s = 8; *b = 512; *f = 1000; *t = 4000; return true; },
    [](const char*, char* l, uint32_t) { l[0] = 0; return true; },
};
const LocaleRules quietLocale = {[](char*) {}, CompareNoCase, NoCaseKey};
const WindowSteps quietWindow = {[](const char*) {}, [](bool) {}, []() {}, []() {}, []() {}, []() { return false; },
                                 []() {}, []() {}, [](const char*) {}, []() {}, [](int, const char*) {}, []() {}};
const RunObserver quietObserver = {[](const char*) {}, [](uint32_t, const char*) {}, []() {}};

// Points the engine's platform tables at the quiet ones, which have static storage and so outlive
// every call. Fs is not set, as the native run works only on rows in memory.
void InstallQuietHost() {
    Pump = &quietPump;
    Drives = &quietDrives;
    Locale = &quietLocale;
    Window = &quietWindow;
}
#endif

// What the runs report to: nothing shown.
const RunObserver* Observer() {
#ifdef _WIN32
    return &DebugObserver();
#else
    return &quietObserver;
#endif
}

// Rows of a generated tree in the walk's post-order: fan-out 2 to 9, depth up to 8.
void AppendTree(std::mt19937& random, const std::string& path, int depth, uint32_t* left) {
    uint32_t children = depth < 8 ? 2 + random() % 8 : 0;
    // One budget is shared by the whole recursion: each child is paid for before its own subtree
    // is built. Stopping at 1 leaves a last row for the loop in InMemory to spend.
    for (uint32_t c = 0; c < children && *left > 1; ++c) {
        --*left;
        AppendTree(random, path + "DIR" + std::to_string(random() % 100000) + "\\", depth + 1, left);
    }
    uint32_t files = random() % 20;
    // Widened before the multiplication, since the product can reach almost 252 GiB (a 32-bit draw
    // times at most 63).
    uint64_t size = static_cast<uint64_t>(random()) * (random() % 64);
    AppendDirRow(&DirTab, path.c_str(), depth, children, files, size, random() % 40960);
}

// Times appending, roll-up and two sorts on the same table. The fixed seed makes one build
// generate the same rows on every run, so its figures can be compared.
void InMemory(uint32_t rows) {
    EmptyTables(&DirTab, &ExtTab);
    std::mt19937 random(7);
    uint32_t left = rows;
    const char* root = "C:\\BENCH\\";
    auto start = std::chrono::steady_clock::now();
    // Each pass pays for the top row of one tree and AppendTree pays for the rest, so exactly rows
    // rows are generated. With 100000, a tree cut short by the budget leaves 1, and the next pass
    // makes a tree of a single row from it.
    while (left > 0) {
        --left;
        AppendTree(random, root, 0, &left);
    }
    // One root row after every tree, as the walk leaves it.
    AppendDirRow(&DirTab, root, 0, 0, 0, 0, 0);
    double build = Seconds(start);
    size_t namesAndRecords = 0;
    // Rows are numbered from 1, so the loop runs up to and including count. The sum is the least
    // the data could occupy, against which the peak is set below; it is taken between two timings
    // so that it counts in neither.
    for (uint32_t i = 1; i <= DirTab.count; ++i)
        namesAndRecords += std::strlen(DirTab.rows[i].name) + 1 + sizeof(DirRecord);
    start = std::chrono::steady_clock::now();
    ScanTotals totals = {};
    RollUp(&DirTab, root, &totals);
    double rollUp = Seconds(start);
    // Needs the totals that RollUp has just filled in, and goes in before the sorts so that they
    // handle this row too. It is in the row count printed below but not in namesAndRecords.
    AppendDirRow(&DirTab, "\\TOTAL", 1, totals.subdirs, totals.files, totals.size, totals.gap);
    start = std::chrono::steady_clock::now();
    SortDirTable(*Observer(), SortSizeDescending);
    double sortSize = Seconds(start);
    start = std::chrono::steady_clock::now();
    // Starts from the order the sort by size left, not from the order of appending, so swapping
    // the two sorts would change both figures.
    SortDirTable(*Observer(), SortNameAscending);
    double sortName = Seconds(start);
    std::printf("in memory: %u directory rows\n", DirTab.count);
    std::printf("  %-28s %10.3f s\n", "append rows", build);
    std::printf("  %-28s %10.3f s\n", "roll-up", rollUp);
    std::printf("  %-28s %10.3f s\n", "sort by size", sortSize);
    std::printf("  %-28s %10.3f s\n", "sort by name", sortName);
    std::printf("  %-28s %10.1f MB  (names + records %.1f MB, ratio %.2f)\n", "peak table memory",
                CountedPeakBytes / 1048576.0, namesAndRecords / 1048576.0,
                static_cast<double>(CountedPeakBytes) / namesAndRecords);
    std::printf("  %-28s %10.1f MB\n", "peak process memory", PeakMegabytes());
}

// Extension keys of 20,000 distinct byte strings: a kana and one more byte (the platform
// compares them), beside 20,000 keys of three ASCII letters and digits (folded here).
std::vector<std::string> WideKeys(uint32_t count) {
    std::vector<std::string> kana, keys;
    for (int t = 0x9F; t <= 0xF1; ++t) kana.push_back({'\x82', static_cast<char>(t)});
    // 0x7F is never the second byte of a character in Shift JIS, so it is left out. The two loops
    // give 83 + 86 = 169 kana.
    for (int t = 0x40; t <= 0x96; ++t)
        if (t != 0x7F) kana.push_back({'\x83', static_cast<char>(t)});
    // Only small letters, since capitals could fold to the same key and the keys would no longer
    // be distinct. The dot and the characters Windows forbids in file names are absent. 58
    // characters here and 63 half-width kana make 121 endings, so at most 169 * 121 = 20449 keys;
    // a larger count gets no more than that.
    std::string after = "0123456789abcdefghijklmnopqrstuvwxyz!#$%&'()+,;=@[]^_`{}~-";
    for (int b = 0xA1; b <= 0xDF; ++b) after += static_cast<char>(b);
    for (char a : after)
        for (const std::string& k : kana)
            if (keys.size() < count) keys.push_back(k + a);
    return keys;
}

// Writes i as three base-36 digits: 1297 gives "101" and 19999 gives "ffj". Keys stay distinct up
// to a count of 46656, after which they repeat.
std::vector<std::string> AsciiKeys(uint32_t count) {
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < count; ++i) keys.push_back({digits[i / 1296 % 36], digits[i / 36 % 36], digits[i % 36]});
    return keys;
}

// Each key met once as a new extension, then once more as a known one.
double TallyKeys(const std::vector<std::string>& keys) {
    // Emptied before the clock starts, so rows of an earlier key set neither slow the lookups nor
    // add to the row count. The new rows stay for the caller to read.
    EmptyTables(&DirTab, &ExtTab);
    auto start = std::chrono::steady_clock::now();
    // The whole list is met before any key comes again, so the second pass looks up against the
    // full table. Building the "f." names is timed as well, for both key sets alike.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& key : keys) TallyExtension(&ExtTab, ("f." + key).c_str(), 1, 0);
    return Seconds(start);
}

void ExtensionLookups(uint32_t count) {
    std::vector<std::string> wide = WideKeys(count), ascii = AsciiKeys(count);
    double asciiTime = TallyKeys(ascii);
    // Saved now because the next TallyKeys empties ExtTab.
    uint32_t asciiRows = ExtTab.count;
    double wideTime = TallyKeys(wide);
    std::printf("extension lookups: %zu distinct keys, each met twice\n", wide.size());
    std::printf("  %-28s %10.3f s  (%u rows)\n", "ASCII keys", asciiTime, asciiRows);
    std::printf("  %-28s %10.3f s  (%u rows, %.1fx the ASCII keys)\n", "kana keys", wideTime, ExtTab.count,
                asciiTime > 0 ? wideTime / asciiTime : 0.0);
    EmptyTables(&DirTab, &ExtTab);
}

#ifdef _WIN32
void OnDisk(const char* tree) {
    unsigned directories = 0, files = 0;
    char path[PathBufferSize];
    auto bare = [&] {
        directories = files = 0;
        BareWalk(tree, &directories, &files);
    };
    // The lambda full holds this by reference, so what profile::Install does to it further down
    // takes effect in the next scan.
    RunPlatform run = {Fs, Observer()};
    auto full = [&] {
        // Filled again before each scan, so every round starts from the same path whatever the
        // last one left in the buffer.
        std::snprintf(path, sizeof path, "%s", tree);
        ScanDirectory(run, path, nullptr, ScanOptionsFrom(Settings, ScanDriveClusterSize));
    };
    TrueText root;
    Fs->ToTrue(tree, &root);
    unsigned seamDirectories = 0, seamFiles = 0;
    auto seam = [&] {
        seamDirectories = seamFiles = 0;
        SeamWalk(nullptr, root.c_str(), &seamDirectories, &seamFiles);
    };
    std::printf("on disk: %s\n", tree);
    std::printf("the bare walk beside a walk through the file-system table:\n");
    rounds::Compare("bare", bare, "seam", seam, rounds::Count());
    std::printf("  %u directories, %u files through the table\n", seamDirectories, seamFiles);
    std::printf("the bare walk beside the whole scan:\n");
    // Restarts the peak from what is held now, not from 0, since the existing tables still occupy
    // memory; a higher peak from before would otherwise be shown as the scan's.
    CountedPeakBytes = CountedLiveBytes;
    rounds::Compare("bare", bare, "full", full, rounds::Count());
    std::printf("  %u directories, %u files; the scan made %u rows, %u extensions\n", directories, files,
                DirTab.count, ExtTab.count);
    size_t namesAndRecords = 0;
    for (uint32_t i = 1; i <= DirTab.count; ++i)
        namesAndRecords += std::strlen(DirTab.rows[i].name) + 1 + sizeof(DirRecord);
    std::printf("  %-28s %10.1f MB  (names + records %.1f MB, ratio %.2f)\n", "peak table memory",
                CountedPeakBytes / 1048576.0, namesAndRecords / 1048576.0,
                static_cast<double>(CountedPeakBytes) / namesAndRecords);
    std::printf("  %-28s %10.1f MB\n", "peak process memory", PeakMegabytes());
    // Where the scan's time goes: every platform call counted and timed, in one more scan.
    profile::Install(&run);
    // The wrappers must be in place for this one scan only: installed after the rounds, whose
    // times they would lengthen, and removed before printing.
    double profiled = rounds::Time(full);
    profile::Remove();
    std::printf("profile of one full scan (wrapped calls, slower than the rounds):\n");
    profile::Print(profiled);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    uint32_t rows = 100000;
#ifdef _WIN32
    InstallWin32Host();
#else
    InstallQuietHost();
#endif
    // Set before CreateTables, so that the tables' first allocations are counted as well.
    TableMemory = CountedMemory;
    Settings.Icon = Settings.Flash = Settings.NTFScmp = 1;
    Settings.Sort = SortSizeDescending;
    Settings.DspByte = UnitByte;
    ScanDriveClusterSize = 4096;
    // 1 TiB; the suffix is needed because a 32-bit int can't hold a shift by 40.
    ScanDriveCapacity = 1ull << 40;
    SetCurrentPath("C:\\", CurrentTruePath);
    if (CreateTables(&DirTab, &ExtTab) != 0) return 1;
#ifdef _WIN32
    // With a directory given, only the disk part runs; the generated rows are for a call without
    // arguments.
    if (argc > 1) {
        OnDisk(argv[1]);
        return 0;
    }
#else
    (void)argc;
    (void)argv;
#endif
    // Goes before the extension keys, because the process peak it prints would otherwise include
    // their string lists.
    InMemory(rows);
    ExtensionLookups(20000);
    return 0;
}

// An in-memory platform for the native tests: a directory tree, a status bar,
// a message queue and an error list that record what the code under test did.
#pragma once
#include "engine/host.h"
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeEntry {
    std::string name;          // code page 932 bytes
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
};

struct FakeDisk {
    uint32_t sectorsPerCluster = 8, bytesPerSector = 512;
    uint32_t freeClusters = 1000, totalClusters = 4000;
    std::string label;
};

struct FakeLogLine {
    uint32_t error;
    std::string text;
};

struct FakeHostState {
    // Directory path with trailing backslash, as the walk builds it -> its entries.
    std::map<std::string, std::vector<FakeEntry>> dirs;
    std::map<std::string, uint32_t> unreadable;     // path -> error code of FindFirst
    std::map<std::string, uint32_t> failAfter;      // path -> entries listed before FindNext fails (error 5)
    std::map<std::string, FakeDisk> disks;          // root "C:\\" -> geometry; missing: query fails
    std::string currentDirectory = "C:\\WORK";

    std::vector<std::string> status;                // every status text, in order
    std::vector<FakeLogLine> log;                   // error-list lines
    std::vector<std::string> events;                // window steps: "redraw:0", "minimise", ...
    std::vector<std::pair<int, std::string>> messages;  // ShowStringMessage calls
    uint64_t drains = 0;
    uint32_t clock = 0;                             // advanced by clockStep each TickCount
    uint32_t clockStep = 0;
    int64_t quitAtDrain = -1;                       // the drain with this number meets a quit
    std::function<void(uint64_t)> onDrain;          // runs inside each drain (e.g. sets AbortFlag)
    bool minimised = false;
    int restoreAfterFlashes = -1;                   // the user restores after this many flashes
    uint32_t lastError = 0;
};

// Installs a fresh fake as Host and returns its state.
FakeHostState& InstallFakeHost();
FakeHostState& Fake();

// Adds a directory tree from lines "DIR\\SUB\\" (directory) or "DIR\\file.txt 123" (file, size),
// relative to root (which ends in a backslash). Parents are created as needed.
void AddFakeTree(const std::string& root, const std::vector<std::string>& lines);

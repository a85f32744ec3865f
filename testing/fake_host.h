// An in-memory platform for the native tests: a directory tree, a status bar,
// a message queue and an error list that record what the code under test did.
#pragma once
#include "engine/host.h"
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct FakeEntry {
    // Code page 932 bytes: the entry's name, or for a name the code page cannot hold
    // what the narrow listing shows instead (a best fit such as "cafe", or "?").
    std::string name;
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    std::u16string wide;       // the true name when name is not it
    std::string content;       // what a read gives; empty: size zero bytes
    // The name the listing shows when the host cannot show the entry's own (a Linux
    // name that is no UTF-8 lists as U+FFFD): opening it reaches the entry truly so
    // named, if there is one, never this one.
    std::u16string listedAs;
    // Another entry put under the same name has another serial, and so another identity.
    uint64_t serial = 0;
    // The path of another name of this file (a hard link, "C:\\OUT\\x.txt"): attributes
    // belong to the file, so both names have the same, even once this one is removed.
    std::string alsoNamed;

    FakeEntry(std::string name = "", uint32_t attributes = 0, uint64_t size = 0, uint64_t compressedSize = 0)
        : name(std::move(name)), attributes(attributes), size(size), compressedSize(compressedSize) {}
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

// How the file system table finds a directory's entries by name, so that opening
// each of n entries costs n look-ups and not n searches; built again when the
// directory's entries have moved, changed in number or no longer match it.
struct FakeDirIndex {
    const FakeEntry* entries = nullptr;
    size_t count = 0;
    std::unordered_map<std::u16string, size_t> byTrueName;   // the last entry of each name
    std::unordered_map<std::string, size_t> byKey;           // the first entry of each key
};

struct FakeHostState {
    // Directory path with trailing backslash, as the walk builds it -> its entries. A
    // name that code page 932 cannot hold stands in a path as FakeKey writes it.
    std::map<std::string, std::vector<FakeEntry>> dirs;
    std::map<std::string, uint32_t> unreadable;     // path -> error code of its opening for a listing
    std::map<std::string, uint32_t> failAfter;      // path -> entries listed before the listing fails (error 5)
    std::map<std::string, FakeDisk> disks;          // root "C:\\" -> geometry; missing: query fails
    std::string currentDirectory = "C:\\WORK";

    std::vector<std::string> status;                // every status text (a run's, the window's), in order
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
    uint32_t lastError = 0;                         // what the last failed call left (error lines carry their own)

    // A directory as reached (a key, ending in a backslash) -> the directory it shows, as
    // a bind mount shows another directory there: its entries and identity are the other's.
    std::map<std::string, std::string> aliases;
    // Directories as reached on which another file system is mounted: what lies at or
    // below them has another mount (MountOf) than their parents.
    std::set<std::string> mountPoints;

    // Removals through the file system table, by path without a closing backslash.
    std::map<std::string, uint32_t> removeErrors;   // the removal fails with this error
    std::set<std::string> removeIgnored;            // reported as done, nothing removed (as Wine may)
    std::vector<std::string> removed;               // every entry removed, in order
    std::function<void(const std::string&)> onRemoved;

    std::unordered_map<std::string, FakeDirIndex> indexes;   // directory key -> its index
};

// The file system table over the same tree; InstallFakeHost puts it in force as Fs.
// Each of its calls holds FakeFileSystemLock, since a walk lists on threads of its own:
// a test that changes the tree from inside a call of a table it wraps holds it too.
struct FsOps;
const FsOps& FakeFileSystem();
std::recursive_mutex& FakeFileSystemLock();
// The path an open entry of that table stands for: a directory's key (ending in a
// backslash), or an entry's parent key followed by its name.
struct FsNode;
std::string FakeNodePath(FsNode* node);

// Installs a fresh fake as every table in force (Pump, Drives, Locale, Window and Fs)
// and returns its state.
FakeHostState& InstallFakeHost();
// The observer of a run over the fake: its status texts, error lines and clearing go to
// the state's status, log and events.
const RunObserver& FakeObserver();
// The fake file system and that observer, as the tables of one run.
RunPlatform FakeRun();
FakeHostState& Fake();

// Adds a directory tree from lines "DIR\\SUB\\" (directory) or "DIR\\file.txt 123" (file, size),
// relative to root (which ends in a backslash). Parents are created as needed.
void AddFakeTree(const std::string& root, const std::vector<std::string>& lines);

// The same with true names: lines u"DIR\\" or u"DIR\\file.txt 123" below root (a true
// path ending in a backslash). A name the code page cannot hold keeps its true name
// in wide, with the narrow listing's best fit as its name.
void AddFakeTree(const std::u16string& root, const std::vector<std::u16string>& lines);

// The key of a true path in FakeHostState::dirs: each name that code page 932 holds as
// its text, any other as its units written "<hex>" ("caf<00E9>"), which no real name
// can be since it holds < and >.
std::string FakeKey(const std::u16string& truePath);

// Code page 932 conversions of the fake file system, through iconv.
bool FakeToTrue(const std::string& text, std::u16string* out);
std::string FakeToText(const std::u16string& name, bool* lossy);

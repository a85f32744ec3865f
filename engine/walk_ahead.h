// The listings the walk reads, made ahead of it. Worker threads open and list the
// directories the walk will enter next, in the order it will enter them, while the walk
// takes each listing entry by entry in its own order; whatever the walk needs that no
// thread has begun, it opens or lists itself, so one thread walks exactly as before.
// What is held ahead is bounded in entries and in open directories: no tree can fill the
// address space or the handle table. The workers reach the platform through the walk's
// file-system table alone (Open, Identify, Next, CompressedSize, Close on handles of
// their own), never through its observer or the message pump: the walk's own thread
// shows, logs and drains, as before. While workers list, the walk makes no platform call
// of its own that a worker can make for it: under Wine its calls would queue behind the
// workers' (a huge directory's first listing takes a tenth of a second), and the walk would
// go that long without a drain.
#pragma once
#include "engine/file_system.h"
#include "engine/walk_crew.h"
#include <cstddef>
#include <cstdint>
#include <memory>

// What is held ahead of the walk unless a walk is given other bounds: a few hundred
// directories' worth of entries, which the walk takes in well under a second.
enum : uint32_t { AheadEntriesHeld = 8192, AheadDirectoriesOpen = 96 };

// How a walk lists: the threads that list, the walk's own included (1: the walk alone),
// what may be held ahead of it, and how long it waits for a worker at a time (0: the
// defaults).
struct WalkThreading {
    uint32_t threads;
    uint32_t entries;
    uint32_t directories;
    uint32_t waitMs;
};

// What Reach (as its error) and Next give when the walk has waited waitMs for a worker
// (a worker's one call may be the first listing of a huge directory):
// the walk drains and asks again. No platform error is this.
enum : uint32_t { WalkWaiting = 0xFFFFFFFFu };

// The threads a walk lists with on a machine of processors: one on one processor, never
// more than the processors, and no more than gain under Wine (where more than a few
// threads contend in the server). setting: a count asked for instead (the benchmark's
// KESTREL_SCAN_THREADS, 1 to 16), null or anything else when none is.
uint32_t WalkThreadsFor(unsigned processors, const char* setting);
// The same for this machine and this process's environment.
uint32_t MachineWalkThreads();

// What the walk does with a sub-directory entry ("." and ".." aside) of a directory at
// depth whose path text (with its closing backslash) is parentBytes long: counts it and
// goes on (a link, or below the depth limit), counts it with a line (a name no entry can
// be reached by, a path past the buffer), or enters it. The listings ahead make a
// directory to enter of exactly the entries the walk enters.
enum class SubdirectoryWay { Counted, NotOwnName, TooLong, Entered };
SubdirectoryWay WayInto(const FsEntry& entry, int32_t depth, int32_t depthLimit, size_t parentBytes);

// How the walk found a directory it enters: 0, or the error its search pattern is
// reported with; whether its identity is known, and that identity.
struct PlaceReached {
    uint32_t error;
    bool known;
    FsIdentity self;
};

// One directory of the walk, listed or to be listed.
struct AheadDir;
// What the walk and its workers share.
class AheadListings;

class WalkAhead {
public:
    // fs: the walk's table; depthLimit and compressedSizes as the walk's options.
    WalkAhead(const FsOps& fs, int32_t depthLimit, bool compressedSizes, const WalkThreading& threading);
    // Frees what was listed ahead once no worker is in a platform call any more: a worker
    // still in one is left to end on its own (walk_crew.h).
    ~WalkAhead();
    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    // The directory the walk starts in (the scan root), by its full true path, at depth;
    // textBytes: the length of its text. The walk enters it.
    AheadDir* Root(const TrueText& path, int32_t depth, size_t textBytes);
    // How dir was reached, opening it when no thread has.
    PlaceReached Reach(AheadDir* dir);
    // The next entry of a directory reached with no error, its size as the walk counts it
    // (the space a compressed file takes, when asked); otherwise how its listing ended,
    // as FsOps::Next tells it. Reach and Next give WalkWaiting when a worker kept the
    // walk waiting, and throw std::bad_alloc once memory for the listings ran out, on
    // whichever thread.
    uint32_t Next(AheadDir* dir, FsEntry* entry);
    // The sub-directory the entry Next just gave names, one that WayInto enters.
    AheadDir* Enter(AheadDir* dir);
    // The walk is done with dir, the last directory it entered: walked to its end, or
    // stopped there (then the walk makes no more calls but this one for the directories
    // above).
    void Leave(AheadDir* dir);

private:
    void Stop();

    // The workers co-own it: the last to let go closes and frees what it holds.
    std::shared_ptr<AheadListings> listings_;
    WalkCrew* crew_ = nullptr;
};

/*
 * Wraps Open, Close and Next of the fake file system so that a worker's first listing of a large
 * directory hangs until the gate is opened, and uses this to stop a walk whose workers are stuck.
 * All wrappers share one Gate, which StuckListingsTable resets and ties to the calling thread, so
 * it has to run first and on the walk's thread. In the stopped walk a helper thread judges
 * progress from counters, the drain callback sets the abort, and the helper opens the gate at the
 * end.
 */
#include "testing/stuck_listings.h"
#include "testing/fake_host.h"
#include "engine/state.h"
#include "engine/walk.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    // Taken before lock and kept through the wait, so a second held call queues here. No code
    // takes it while holding lock, so the two can't deadlock.
    std::mutex platform;              // the held calls run one after another
    std::function<bool(const std::string&)> large;
    std::thread::id walkThread;
    std::set<std::string> begun;      // directories listed once
    int inCall = 0;                   // held calls made or waiting to be made
    bool open = false;
    std::set<FsNode*> directories;    // open for a listing
    bool watching = false;
    long openAtCall = -1;
    bool stuckAtCall = false;
} gate;

// The walk's thread, watched: what it found at its first call.
void Watch() {
    // Runs with gate.lock already held. Clearing watching makes it a single shot: later calls
    // leave the recorded values alone.
    if (std::this_thread::get_id() != gate.walkThread || !gate.watching) return;
    gate.watching = false;
    gate.openAtCall = static_cast<long>(gate.directories.size());
    gate.stuckAtCall = gate.inCall > 0;
}

uint32_t GatedOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        // Comes before the open itself, so the count recorded leaves out the directory this call
        // is about to open.
        Watch();
    }
    uint32_t result = FakeFileSystem().Open(parent, name, access, node);
    if (result == 0 && (access & FsList)) {
        std::lock_guard<std::mutex> hold(gate.lock);
        gate.directories.insert(*node);
    }
    return result;
}

void GatedClose(FsNode* node) {
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        // Erased before the node is closed: afterwards its address could be given to another open,
        // and a late erase would drop that entry. Erasing a node that was not opened for a listing
        // does nothing.
        gate.directories.erase(node);
    }
    FakeFileSystem().Close(node);
}

uint32_t GatedNext(FsNode* dir, FsEntry* entry) {
    std::string path = FakeNodePath(dir);
    bool held;
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        Watch();
        // The insert stands first so that it happens whatever the other tests say. The first
        // listing by any thread uses up the directory's turn, the walk's own included, and later
        // calls pass.
        held = gate.begun.insert(path).second && gate.large(path) && std::this_thread::get_id() != gate.walkThread;
        // Counted before queuing on gate.platform, so ListingsStuck also sees the workers waiting
        // their turn.
        if (held) ++gate.inCall;
    }
    if (held) {
        std::lock_guard<std::mutex> serial(gate.platform);
        std::unique_lock<std::mutex> hold(gate.lock);
        // The wait gives up gate.lock, which lets other calls and the queries through, but keeps
        // gate.platform. With the gate already open it doesn't wait at all.
        gate.changed.wait(hold, [] { return gate.open; });
        --gate.inCall;
    }
    return FakeFileSystem().Next(dir, entry);
}

}  // namespace

const FsOps& StuckListingsTable(std::function<bool(const std::string& key)> large) {
    // Static, so the returned reference outlives the call; a later call refills the same table.
    static FsOps table;
    table = FakeFileSystem();
    table.Open = GatedOpen;
    table.Close = GatedClose;
    table.Next = GatedNext;
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.large = std::move(large);
    gate.walkThread = std::this_thread::get_id();
    gate.begun.clear();
    // No held call may be left from an earlier use, since its decrement would take the new count
    // below zero.
    gate.inCall = 0;
    gate.open = false;
    gate.directories.clear();
    gate.watching = false;
    gate.openAtCall = -1;
    gate.stuckAtCall = false;
    return table;
}

bool ListingsStuck() {
    std::lock_guard<std::mutex> hold(gate.lock);
    return gate.inCall > 0;
}

void OpenListingsGate() {
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.open = true;
    gate.changed.notify_all();
}

long DirectoriesOpen() {
    std::lock_guard<std::mutex> hold(gate.lock);
    return static_cast<long>(gate.directories.size());
}

void WatchTheWalksNextCall() {
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.watching = true;
}

long DirectoriesOpenAtItsNextCall() {
    std::lock_guard<std::mutex> hold(gate.lock);
    return gate.openAtCall;
}

bool StuckAtItsNextCall() {
    std::lock_guard<std::mutex> hold(gate.lock);
    return gate.stuckAtCall;
}

namespace {

// The test's pace is not the threads': each wait is for a state, for at most 10 s.
bool Until(const std::function<bool()>& state) {
    for (int waited = 0; !state() && waited < 10000; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked once more after the last sleep, so a state reached during it still counts.
    return state();
}

// n is the sink's context, here the counter taken. Files and directories add to the same number,
// which is atomic because the helper thread reads it.
void Counted(void* n, const char*, uint64_t, uint64_t) { ++*static_cast<std::atomic<uint64_t>*>(n); }
void CountedDirectory(void* n, const char*, const TrueText*, bool, int32_t, uint32_t, uint32_t, uint64_t, uint64_t) {
    ++*static_cast<std::atomic<uint64_t>*>(n);
}

}  // namespace

StoppedWalkSeen StopAWalkWhileItsWorkersAreStuck(const RunPlatform& run,
                                                 const std::function<void(const RunPlatform&)>& next) {
    std::vector<std::string> lines;
    for (char d = 'A'; d <= 'F'; ++d)
        for (int f = 0; f < 300; ++f) lines.push_back(std::string(1, d) + "\\f" + std::to_string(f) + " 1");
    AddFakeTree("C:\\R\\", lines);
    RunPlatform gated = run;
    gated.fs = &StuckListingsTable([](const std::string& key) { return key.size() == 7 && key.compare(0, 5, "C:\\R\\") == 0; });
    Fake().clockStep = 100;   // every poll drains
    StoppedWalkSeen seen = {};
    std::atomic<uint64_t> drains{0}, taken{0};
    std::atomic<bool> abortAsked{false}, abortSeen{false}, returned{false};
    Fake().onDrain = [&](uint64_t) {
        ++drains;
        if (abortAsked && !abortSeen) {
            AbortFlag = true;
            seen.abortedWhileStuck = ListingsStuck();
            // Set last, once abortedWhileStuck is stored. It also keeps the abort to one time: the
            // next run's drains find it true and leave AbortFlag alone.
            abortSeen = true;
        }
    };
    std::thread user([&] {
        // The walk takes what the workers list at once, then waits for a stuck one: ten
        // drains while it takes nothing.
        Until(ListingsStuck);
        uint64_t drainsThen = drains, takenThen = taken;
        seen.drainedWhileStuck = Until([&] {
            // Anything taken starts the count again. With 40 drains at the start the goal is 50;
            // if something is taken at drain 45, it moves to 55.
            if (taken != takenThen) drainsThen = drains, takenThen = taken;
            return drains >= drainsThen + 10;
        });
        abortAsked = true;
        Until([&] { return abortSeen.load(); });
        // The gate is looked at after the return was seen, so true means the walk didn't need the
        // stuck listing to end.
        seen.returnedWhileStuck = Until([&] { return returned.load(); }) && ListingsStuck();
        // Read after the walk has returned, so the five drains counted from here belong to the
        // next run.
        uint64_t drainsThen2 = drains;
        seen.nextDrainedWhileStuck = Until([&] { return drains >= drainsThen2 + 5; }) && ListingsStuck();
        // Reached even when a wait above ran out, so the workers are let go and the join can
        // finish.
        OpenListingsGate();
    });
    WalkSink sink = {&taken, Counted, CountedDirectory};
    WalkOptions options = {4096, false, {6, 0, 0, 0}};
    WalkDirectory(gated, sink, options, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
    AbortFlag = false;
    // Armed before next starts, so that its very first call through the table is the one recorded.
    WatchTheWalksNextCall();
    returned = true;
    next(gated);
    // The helper and the callback use this function's locals by reference, so the helper must end
    // before the callback is removed and seen is returned.
    user.join();
    Fake().onDrain = nullptr;
    seen.nextFoundStuck = StuckAtItsNextCall();
    seen.nextFoundOpen = DirectoriesOpenAtItsNextCall();
    return seen;
}

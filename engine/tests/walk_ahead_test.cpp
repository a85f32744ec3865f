// The walk that lists ahead on threads of its own against the walk as it stood, on one
// thread (testing/reference_walk): on generated trees holding every awkward kind of
// entry, both must hand the same files and directories to the sink in the same order,
// show the same status texts, log the same error lines in the same order, drain as
// often, and stop alike on an abort or a quit at any drain, whatever the threads and
// however little they may hold ahead.
#include "engine/walk_ahead.h"
#include "engine/drain.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "scan_fixture.h"
#include "testing/failing_memory.h"
#include "testing/reference_walk.h"
#include "testing/stuck_listings.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <random>
#include <thread>

namespace {

// Everything a walk leaves for the user to see, as text.
struct Seen {
    std::vector<std::string> sink, status, log;
    uint64_t drains;
    bool quit;
};

std::string Hex(const TrueText& text) {
    std::string out;
    char unit[8];
    for (char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

void SeenFile(void* context, const char* name, uint64_t size, uint64_t gap) {
    static_cast<std::vector<std::string>*>(context)->push_back("F " + std::string(name) + " " + std::to_string(size) +
                                                               " " + std::to_string(gap));
}

void SeenDirectory(void* context, const char* path, const TrueText* truePath, bool unreachable, int32_t depth,
                   uint32_t subdirs, uint32_t files, uint64_t size, uint64_t gap) {
    static_cast<std::vector<std::string>*>(context)->push_back(
        "D " + std::string(path) + " " + (truePath ? Hex(*truePath) : "-") + (unreachable ? " unreachable " : " ") +
        std::to_string(depth) + " " + std::to_string(subdirs) + " " + std::to_string(files) + " " +
        std::to_string(size) + " " + std::to_string(gap));
}

// Directories named to make every case, under C:\R\: plain ones with a few files, and
// beside them links, unreadable and vanished ones, listings that fail half way, names no
// entry can be reached by, names the code page lacks, twins, cycles, compressed files
// (one that is gone when asked), a chain past the depth limit and paths past the buffer.
void AddAwkwardTree(unsigned seed, int directories = 120, int wide = 300) {
    std::mt19937 random(seed);
    std::vector<std::u16string> lines, dirs = {u""};
    const char16_t* stems[] = {u"A", u"AB", u"表", u"ソフト", u"caf\u00E9", u"\uD55C", u"dot.", u"x y"};
    for (int i = 0; i < directories; ++i) {
        std::u16string parent = dirs[random() % dirs.size()];
        if (std::count(parent.begin(), parent.end(), u'\\') >= 7) continue;
        std::u16string dir = parent + stems[random() % 8] + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                             std::u16string(1, static_cast<char16_t>(u'a' + i / 10)) + u"\\";
        dirs.push_back(dir);
        lines.push_back(dir);
        for (unsigned f = random() % 6; f > 0; --f) {
            std::string digits = std::to_string(random() % 20000);
            lines.push_back(dir + u"f" + std::u16string(1, static_cast<char16_t>(u'0' + f)) + u".t" +
                            std::u16string(1, static_cast<char16_t>(u'0' + random() % 4)) + u" " +
                            std::u16string(digits.begin(), digits.end()));
        }
    }
    // One wide directory, more than any small bound holds.
    for (int i = 0; i < wide; ++i) {
        std::string name = "W\\w" + std::to_string(i) + (i % 7 == 0 ? "\\" : ".dat 5");
        lines.push_back(std::u16string(name.begin(), name.end()));
    }
    std::u16string chain;
    for (int i = 0; i < 104; ++i) chain += u"Z\\";
    lines.push_back(chain + u"z.txt 1");
    AddFakeTree(u"C:\\R\\", lines);

    // What the listing shows of some directories, chosen by the seed.
    std::vector<std::string> keys;
    for (const auto& d : Fake().dirs)
        if (d.first.size() > 5 && d.first.compare(0, 5, "C:\\R\\") == 0 && d.first.find("Z\\Z\\") == std::string::npos)
            keys.push_back(d.first);
    std::shuffle(keys.begin(), keys.end(), random);
    size_t k = 0;
    auto next = [&] { return keys[k++ % keys.size()]; };
    Fake().unreadable[next()] = ErrorAccessDenied;
    Fake().unreadable[next()] = ErrorFileNotFound;   // gone since its parent was listed
    Fake().failAfter[next()] = 3;
    Fake().failAfter[next()] = 0;
    for (int i = 0; i < 3; ++i) {
        std::string key = next();
        auto& entries = Fake().dirs[key];
        for (FakeEntry& e : entries)
            if (e.attributes == 0x20 && random() % 2) {
                e.attributes |= AttrCompressed;
                e.compressedSize = e.size / 2;
            }
        FakeEntry ghost("ghost.dat", 0x20 | AttrCompressed, 77, 7);
        entries.push_back(ghost);
        Fake().dirs[key + "LINK\\"] = {{".", AttrDirectory}, {"..", AttrDirectory}, {"in.txt", 0x20, 3}};
        entries.push_back({"LINK", AttrDirectory | AttrReparsePoint});
        entries.push_back({"x\\..\\OUT", AttrDirectory});
        entries.push_back({"a:b", AttrDirectory});
    }
    // LOOP shows the root again, MOUNT a sibling; VANISHED is listed, and gone when listed itself.
    for (int i = 0; i < 2; ++i) {
        std::string key = next();
        Fake().dirs[key].push_back({"LOOP", AttrDirectory});
        Fake().aliases[key + "LOOP\\"] = "C:\\R\\";
        Fake().dirs[key].push_back({"MOUNT", AttrDirectory});
        Fake().aliases[key + "MOUNT\\"] = next();
        Fake().dirs[key].push_back({"VANISHED", AttrDirectory});
    }
    // Twins: a name the host lacks beside one truly so named, and alone.
    AddFakeTree(u"C:\\R\\", {u"TWINS\\\uFFFD\uFFFD\\valid.txt 7"});
    FakeEntry twin("\xFF\xFE", AttrDirectory), lone("x\xFE", AttrDirectory);
    twin.listedAs = u"\uFFFD\uFFFD";
    lone.listedAs = u"x\uFFFD";
    for (FakeEntry* e : {&twin, &lone}) {
        Fake().dirs["C:\\R\\TWINS\\"].push_back(*e);
        AddFakeTree("C:\\R\\TWINS\\" + e->name + "\\", {"hidden.txt 5"});
    }
    // Paths past the buffer: a root of 1000 bytes below R holds names reaching 1023 and 1024.
    std::string longDir = std::string(994, 'P') + "\\";
    AddFakeTree("C:\\R\\", {longDir + std::string(22, 'F') + "\\f.txt 5", longDir + std::string(23, 'O') + "\\"});
}

class WalkAheadTest : public ScanFixture {
protected:
    // One walk of C:\R\ from a fresh clock, drain count and error list; reference: the
    // walk as it stood.
    Seen Walk(bool reference, const WalkThreading& threading, int64_t abortAt = -1, int64_t quitAt = -1) {
        Seen seen;
        Fake().status.clear();
        Fake().log.clear();
        Fake().drains = 0;
        Fake().clock = 0;
        Fake().clockStep = clockStep;
        Fake().quitAtDrain = quitAt;
        Fake().onDrain = [abortAt](uint64_t n) { if (static_cast<int64_t>(n) == abortAt) AbortFlag = true; };
        AbortFlag = false;
        QuitPending = false;
        ResetDrainClock();
        WalkSink sink = {&seen.sink, SeenFile, SeenDirectory};
        options.walk.threading = threading;
        // A worker that the machine's load holds up keeps the walk waiting, which then
        // drains meanwhile; these walks wait as long as it takes, so that their drains,
        // and the fake clock's reads that pace the status texts, fall where the walk
        // alone's do (WhileAWorkerIsStuck... waits its own way).
        if (!threading.waitMs) options.walk.threading.waitMs = 600000;
        if (reference) ReferenceWalk(run, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
        else WalkDirectory(run, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
        seen.status = Fake().status;
        for (const FakeLogLine& line : Fake().log) seen.log.push_back(std::to_string(line.error) + " " + line.text);
        seen.drains = Fake().drains;
        seen.quit = QuitPending;
        return seen;
    }

    static void ExpectSame(const Seen& walked, const Seen& oracle, const std::string& what) {
        EXPECT_EQ(walked.sink, oracle.sink) << what;
        EXPECT_EQ(walked.status, oracle.status) << what;
        EXPECT_EQ(walked.log, oracle.log) << what;
        EXPECT_EQ(walked.drains, oracle.drains) << what;
        EXPECT_EQ(walked.quit, oracle.quit) << what;
    }

    // Threads and bounds: the walk alone, the machine's choice, more threads than the
    // machine may have, and bounds that stop the workers at every entry.
    uint32_t clockStep = 1;
    const std::vector<WalkThreading> threadings = {
        {1, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}, {3, 1, 1, 0}, {4, 3, 2, 0}, {8, 16, 4, 0}, {8, 0, 0, 0},
    };
};

TEST_F(WalkAheadTest, EveryThreadingSeesWhatTheWalkAloneSaw) {
    for (unsigned seed : {1u, 2u, 3u}) {
        InstallFakeHost();
        AddAwkwardTree(seed);
        for (bool compressed : {false, true}) {
            options.walk.compressedSizes = compressed;
            Seen oracle = Walk(true, {});
            ASSERT_GT(oracle.sink.size(), 600u);
            ASSERT_GT(oracle.log.size(), 10u);
            ASSERT_GT(oracle.status.size(), 5u);
            for (const WalkThreading& t : threadings)
                for (int round = 0; round < 3; ++round)
                    ExpectSame(Walk(false, t), oracle,
                               "seed " + std::to_string(seed) + (compressed ? " compressed" : "") + " threads " +
                                   std::to_string(t.threads) + " bounds " + std::to_string(t.entries) + "/" +
                                   std::to_string(t.directories));
        }
    }
}

TEST_F(WalkAheadTest, AnAbortOrAQuitAtAnyDrainStopsItAlike) {
    AddAwkwardTree(4);
    uint64_t drains = Walk(true, {}).drains;
    ASSERT_GT(drains, 200u);
    for (bool quit : {false, true})
        for (uint64_t at = 1; at < drains; at += drains / 40 + 1) {
            int64_t abortAt = quit ? -1 : static_cast<int64_t>(at), quitAt = quit ? static_cast<int64_t>(at) : -1;
            Seen oracle = Walk(true, {}, abortAt, quitAt);
            for (const WalkThreading& t : {WalkThreading{3, 0, 0, 0}, WalkThreading{4, 2, 2, 0}})
                ExpectSame(Walk(false, t, abortAt, quitAt), oracle,
                           std::string(quit ? "quit" : "abort") + " at drain " + std::to_string(at) + " threads " +
                               std::to_string(t.threads));
        }
}

// Platform calls the walk's own thread made that a worker could have made for it: under
// Wine they would queue behind the workers' listings, and the walk would go that long
// without a drain.
std::thread::id walkThread;
std::atomic<long> walkThreadCalls;

void CountIfOnTheWalksThread() {
    if (std::this_thread::get_id() == walkThread) ++walkThreadCalls;
}
uint32_t OpenCountingTheWalk(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    CountIfOnTheWalksThread();
    return FakeFileSystem().Open(parent, name, access, node);
}
uint32_t NextCountingTheWalk(FsNode* dir, FsEntry* entry) {
    CountIfOnTheWalksThread();
    return FakeFileSystem().Next(dir, entry);
}
uint32_t IdentifyCountingTheWalk(FsNode* node, FsIdentity* identity) {
    CountIfOnTheWalksThread();
    return FakeFileSystem().Identify(node, identity);
}

TEST_F(WalkAheadTest, WithWorkersTheWalksOwnThreadOpensAndListsNothing) {
    AddAwkwardTree(6);
    options.walk.compressedSizes = true;
    const Seen oracle = Walk(true, {});
    FsOps counting = FakeFileSystem();
    counting.Open = OpenCountingTheWalk;
    counting.Next = NextCountingTheWalk;
    counting.Identify = IdentifyCountingTheWalk;
    run.fs = &counting;
    walkThread = std::this_thread::get_id();
    for (const WalkThreading& t : {WalkThreading{1, 0, 0, 0}, WalkThreading{2, 0, 0, 0}, WalkThreading{3, 1, 1, 0},
                                   WalkThreading{8, 16, 4, 0}}) {
        walkThreadCalls = 0;
        ExpectSame(Walk(false, t), oracle, "threads " + std::to_string(t.threads));
        if (t.threads == 1) EXPECT_GT(walkThreadCalls, 100);   // the walk alone makes them all
        else EXPECT_EQ(walkThreadCalls, 0) << "threads " << t.threads << " bounds " << t.entries;
    }
}

// What the listing threads hold ahead: listed entries the walk has not yet taken (the
// walk takes one at each drain while the clock makes every poll drain), and directories
// open at once.
std::atomic<long> listed, openDirectories, mostOpen;

uint32_t CountedNext(FsNode* dir, FsEntry* entry) {
    uint32_t result = FakeFileSystem().Next(dir, entry);
    if (result == 0) ++listed;
    return result;
}

// The directories open now, kept without allocating: a close may come while memory is
// made to run out.
std::mutex openLock;
FsNode* openNodes[4096];
size_t openCount;

uint32_t CountedOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    uint32_t result = FakeFileSystem().Open(parent, name, access, node);
    if (result == 0 && (access & FsList)) {
        std::lock_guard<std::mutex> hold(openLock);
        if (openCount < std::size(openNodes)) openNodes[openCount++] = *node;
        long now = ++openDirectories;
        for (long most = mostOpen; now > most && !mostOpen.compare_exchange_weak(most, now);) {}
    }
    return result;
}

void CountedClose(FsNode* node) {
    {
        std::lock_guard<std::mutex> hold(openLock);
        FsNode** end = openNodes + openCount;
        FsNode** at = std::find(openNodes, end, node);
        if (at != end) {
            *at = openNodes[--openCount];
            --openDirectories;
        }
    }
    FakeFileSystem().Close(node);
}

TEST_F(WalkAheadTest, WhatIsHeldAheadStaysWithinItsBounds) {
    // One level of 3,000 directories of a file each, and a tree 8 levels deep.
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) lines.push_back("WIDE\\D" + std::to_string(i) + "\\f.txt 1");
    for (int i = 0; i < 400; ++i) lines.push_back("DEEP\\" + std::string(static_cast<size_t>(i % 8) * 2, 'x') + "\\");
    std::string deep;
    for (int i = 0; i < 8; ++i) {
        deep += "L" + std::to_string(i) + "\\";
        for (int f = 0; f < 20; ++f) lines.push_back("DEEP\\" + deep + "f" + std::to_string(f) + ".c 2");
    }
    AddFakeTree("C:\\R\\", lines);
    clockStep = 100;   // every poll drains: a drain per entry taken
    const std::vector<std::string> oracle = Walk(true, {}).sink;
    FsOps counted = FakeFileSystem();
    counted.Next = CountedNext;
    counted.Open = CountedOpen;
    counted.Close = CountedClose;
    run.fs = &counted;
    const struct { uint32_t threads, entries, directories; } cases[] = {{4, 50, 6}, {3, 500, 20}, {2, 1, 1}};
    for (const auto& c : cases) {
        listed = openDirectories = mostOpen = 0;
        openCount = 0;
        Fake().drains = 0;
        ResetDrainClock();
        long mostAhead = 0;
        Seen seen;
        Fake().onDrain = [&](uint64_t taken) { mostAhead = std::max(mostAhead, listed - static_cast<long>(taken)); };
        WalkSink sink = {&seen.sink, SeenFile, SeenDirectory};
        options.walk.threading = {c.threads, c.entries, c.directories, 0};
        WalkDirectory(run, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
        SCOPED_TRACE(std::to_string(c.entries) + "/" + std::to_string(c.directories));
        EXPECT_EQ(seen.sink, oracle);
        // Each thread may hold one entry it has listed and not yet kept.
        EXPECT_LE(mostAhead, static_cast<long>(c.entries + c.threads));
        EXPECT_GT(mostAhead, 0);
        // The walk's own open directories (down to the deepest) beside what the workers opened.
        EXPECT_LE(mostOpen, static_cast<long>(c.directories + 10 + c.threads));
        EXPECT_EQ(openDirectories, 0);
    }
}

// What a walk counts, keeping nothing: the memory measured is the walk's own.
struct Tally {
    uint64_t files = 0, directories = 0;
    std::function<void()> onBushFile;
};

void TallyFile(void* context, const char* name, uint64_t, uint64_t) {
    Tally* tally = static_cast<Tally*>(context);
    ++tally->files;
    if (std::strcmp(name, "x.txt") == 0 && tally->onBushFile) tally->onBushFile();
}

void TallyDirectory(void* context, const char*, const TrueText*, bool, int32_t, uint32_t, uint32_t, uint64_t,
                    uint64_t) {
    ++static_cast<Tally*>(context)->directories;
}

TEST_F(WalkAheadTest, WhatIsHeldAheadStaysWithinItsBoundInMemoryAtAnyDepth) {
    // A chain of 80 levels, each: a bush of small directories, where the walk waits until
    // the workers have listed all the bound lets them of the level's files; those files;
    // the next level; two files after it, which the level still holds while the walk is below.
    const uint32_t bound = 512;
    const int levels = 80;
    std::vector<std::string> lines;
    std::string level;
    for (int i = 0; i < levels; ++i) {
        for (int b = 0; b < 4; ++b) lines.push_back(level + "a\\b" + std::to_string(b) + "\\x.txt 1");
        for (int f = 0; f < 600; ++f) lines.push_back(level + "f" + std::to_string(f) + " 1");
        lines.push_back(level + "m\\");
        for (int f = 0; f < 2; ++f) lines.push_back(level + "n" + std::to_string(f) + " 1");
        level += "m\\";
    }
    AddFakeTree("C:\\R\\", lines);
    clockStep = 100;   // every poll drains: a drain per entry taken
    FsOps counted = FakeFileSystem();
    counted.Next = CountedNext;
    run.fs = &counted;
    int full = 0;   // bush files at which the bound was held ahead
    auto mostHeld = [&](uint32_t threads) {
        Tally tally;
        listed = 0;
        Fake().drains = 0;
        Fake().status.clear();
        Fake().status.shrink_to_fit();
        ResetDrainClock();
        auto ahead = [] { return listed - static_cast<long>(Fake().drains); };
        if (threads > 1)
            tally.onBushFile = [&] {
                // The workers' pace is not the test's: it waits for them, for at most 10 s.
                for (int waited = 0; ahead() < long{bound} - 8 && waited < 10000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (ahead() >= long{bound} - 8) ++full;
            };
        WalkSink sink = {&tally, TallyFile, TallyDirectory};
        options.walk.threading = {threads, bound, 0, 0};
        ResetPeakBytes();
        size_t before = BytesInUse();
        WalkDirectory(run, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
        EXPECT_EQ(tally.files, levels * 606u);
        EXPECT_EQ(tally.directories, levels * 6u + 1);
        return PeakBytes() - before;
    };
    mostHeld(1);   // the fake builds its indexes of the tree once
    size_t alone = mostHeld(1), ahead = mostHeld(3);
    // Beyond what the walk alone holds: the bound's entries, the workers' batches and the
    // directory the walk is in, none of it in proportion to the depth (a block of the
    // bound kept at each level took several times this).
    EXPECT_LT(ahead, alone + 1024 * 1024) << "alone " << alone;
    EXPECT_GE(full, levels * 4) << "the workers did not list ahead: the fixture shows nothing";
}

// Workers stuck in long listings (as Wine's first listing of a huge directory keeps them)
// neither keep the walk from draining nor its abort from answering at once; the next walk
// waits for them, draining, and begins once they have closed everything.
TEST_F(WalkAheadTest, WhileWorkersAreStuckInLongListingsTheWalkDrainsAbortsAtOnceAndTheNextWalkWaits) {
    uint64_t walked = 0;
    StoppedWalkSeen seen = StopAWalkWhileItsWorkersAreStuck(run, [&](const RunPlatform& gated) {
        WalkSink sink = {&walked, [](void* n, const char*, uint64_t, uint64_t) { ++*static_cast<uint64_t*>(n); },
                         [](void* n, const char*, const TrueText*, bool, int32_t, uint32_t, uint32_t, uint64_t,
                            uint64_t) { ++*static_cast<uint64_t*>(n); }};
        options.walk.threading = {1, 0, 0, 0};
        WalkDirectory(gated, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
    });
    EXPECT_TRUE(seen.drainedWhileStuck);
    EXPECT_TRUE(seen.abortedWhileStuck);
    EXPECT_TRUE(seen.returnedWhileStuck);
    EXPECT_TRUE(seen.nextDrainedWhileStuck);
    EXPECT_FALSE(seen.nextFoundStuck);
    EXPECT_EQ(seen.nextFoundOpen, 0);
    EXPECT_EQ(walked, 6u * 300 + 7);
    EXPECT_FALSE(StoppedWalksRunning(0));
    EXPECT_EQ(DirectoriesOpen(), 0);
}

// A program's exit waits for such workers only a bounded time: past it, it says they
// still run (the program then ends its process). Here they stay stuck past the bound,
// until the wait after it has drained.
TEST_F(WalkAheadTest, TheExitWaitsForWorkersStuckInAListingOnlyABoundedTime) {
    bool outlasted = false, outlastedOnceEnded = true;
    std::chrono::steady_clock::duration waited{};
    StoppedWalkSeen seen = StopAWalkWhileItsWorkersAreStuck(run, [&](const RunPlatform&) {
        const auto start = std::chrono::steady_clock::now();
        outlasted = StoppedWalksOutlastExit();
        waited = std::chrono::steady_clock::now() - start;
        AwaitStoppedWalks();
        outlastedOnceEnded = StoppedWalksOutlastExit();
    });
    EXPECT_TRUE(seen.returnedWhileStuck);
    EXPECT_TRUE(outlasted);
    EXPECT_GE(waited, std::chrono::milliseconds(ExitWaitMs));
    EXPECT_FALSE(outlastedOnceEnded);
    EXPECT_EQ(DirectoriesOpen(), 0);
}

// Memory running out at any allocation, on whichever thread: the walk ends as when a row
// cannot be kept (message 11, the tables lost), or the allocation's failure comes out
// of the walk on its own thread; nothing is left open or allocated (the sanitizers look).
TEST_F(WalkAheadTest, MemoryRunningOutAnywhereEndsTheWalkAndLeavesNothingBehind) {
    AddAwkwardTree(5, 12, 20);
    FsOps counted = FakeFileSystem();
    counted.Open = CountedOpen;
    counted.Close = CountedClose;
    run.fs = &counted;
    long failures = 0;
    for (long n = 0; n < 100000; ++n) {
        openDirectories = 0;
        openCount = 0;
        Fake().messages.clear();
        TablesReleased = false;
        AbortFlag = false;
        std::vector<std::string> events;
        WalkSink sink = {&events, SeenFile, SeenDirectory};
        options.walk.threading = {3, 8, 4, 0};
        bool threw = false;
        FailAllocationsAfter(n);
        try {
            WalkDirectory(run, sink, options.walk, "C:\\R\\", u"C:\\R\\", 0, ScanDepthLimit);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        FailAllocationsAfter(-1);
        // A worker still in a call when the walk gave up closes what it holds on its own.
        EndStoppedWalks();
        EXPECT_EQ(openDirectories, 0) << "allocation " << n;
        if (!threw && !TablesReleased) break;
        ++failures;
        if (TablesReleased) {
            ASSERT_EQ(Fake().messages.size(), 1u) << "allocation " << n;
            EXPECT_EQ(Fake().messages[0].first, MSG_NOMEMORY) << "allocation " << n;
        }
    }
    TablesReleased = false;
    EXPECT_GT(failures, 1000);
}

TEST(WalkThreads, OneOnOneProcessorNeverMoreThanTheProcessorsOrWhatGainsUnlessAsked) {
    const struct { unsigned processors; const char* setting; uint32_t threads; } cases[] = {
        {0, nullptr, 1}, {1, nullptr, 1}, {2, nullptr, 2}, {3, nullptr, 3}, {6, nullptr, 6}, {15, nullptr, 6},
        {1, "4", 4},     {15, "1", 1},    {2, "16", 16},   {2, "17", 2},    {2, "0", 2},
        {2, "2x", 2},    {2, "", 2},      {2, "-3", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkThreadsFor(c.processors, c.setting), c.threads) << c.processors << " " << (c.setting ? c.setting : "-");
}

}  // namespace

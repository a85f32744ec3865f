// Counts and times every platform call a run makes, by wrapping the tables it is given
// and the message pump and locale in force. Used by the benchmarks' profile runs only;
// the wrappers cost a clock read each, so profile figures are never compared with the
// timed rounds.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <type_traits>

namespace profile {

enum Op { CompareNoCaseOp, StatusOp, DrainOp, TickOp, LogOp, OpenOp, NextOp, CloseOp, FsCompressedOp,
          QueryOp, IdentifyOp, MountOp, RemoveOp, SetAttributesOp, LinkCheckOp, RemovalByNameOp, OpCount };

inline const char* OpName(int op) {
    static const char* names[OpCount] = {"CompareNoCase", "ShowStatus",       "DrainMessages", "TickCount",
                                         "LogError",      "Fs Open",          "Fs Next",       "Fs Close",
                                         "Fs CompressedSize", "Fs Query",     "Fs Identify",   "Fs MountOf",
                                         "Fs Remove",     "Fs SetAttributes", "link check",
                                         "removal by name"};
    return names[op];
}

// Counted on every thread that calls: the scan lists on threads of its own.
struct Tally {
    std::atomic<unsigned long> calls;
    std::atomic<long long> ticks;
};

inline Tally tallies[OpCount];
inline RunPlatform* run;
inline RunPlatform innerRun;
inline const RunObserver* innerObserver;
inline RunObserver wrappedObserver;
inline const MessagePump* innerPump;
inline MessagePump wrappedPump;
inline const LocaleRules* innerLocale;
inline LocaleRules wrappedLocale;
inline const FsOps* innerFs;
inline FsOps wrappedFs;

inline long long Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// The clock is read as the member is initialised and again in the destructor, which runs after the
// wrapper's return value is computed, so the forwarded call lies wholly between. A Timer running
// inside another's span adds its ticks to both tallies.
struct Timer {
    int op;
    long long start = Now();
    explicit Timer(int o) : op(o) {}
    ~Timer() {
        tallies[op].calls += 1;
        tallies[op].ticks += Now() - start;
    }
};

// The table's calls that an earlier engine (bench/before_after.sh builds one with these
// benchmark programs) may lack: wrapped only where the table has them.
template <typename Ops, typename = void>
struct HasIdentify : std::false_type {};
template <typename Ops>
struct HasIdentify<Ops, std::void_t<decltype(&Ops::Identify), decltype(&Ops::MountOf)>> : std::true_type {};

template <typename Ops>
void WrapNewerCalls(Ops& ops) {
    if constexpr (HasIdentify<Ops>::value) {
        ops.Identify = [](FsNode* n, auto* i) {
            Timer t(IdentifyOp);
            return static_cast<const Ops*>(innerFs)->Identify(n, i);
        };
        ops.MountOf = [](FsNode* n, uint64_t* m) {
            Timer t(MountOp);
            return static_cast<const Ops*>(innerFs)->MountOf(n, m);
        };
    }
}

// Puts the wrappers in front of the tables of the run *platform (changed in place) and
// of the pump and locale in force.
inline void Install(RunPlatform* platform) {
    run = platform;
    innerRun = *platform;
    innerObserver = platform->observer;
    wrappedObserver = *innerObserver;
    wrappedObserver.ShowStatus = [](const char* s) { Timer t(StatusOp); innerObserver->ShowStatus(s); };
    wrappedObserver.LogError = [](uint32_t c, const char* s) { Timer t(LogOp); innerObserver->LogError(c, s); };
    innerPump = Pump;
    wrappedPump = *Pump;
    wrappedPump.DrainMessages = []() { Timer t(DrainOp); return innerPump->DrainMessages(); };
    wrappedPump.TickCount = []() { Timer t(TickOp); return innerPump->TickCount(); };
    innerLocale = Locale;
    wrappedLocale = *Locale;
    wrappedLocale.CompareNoCase = [](const char* a, const char* b) { Timer t(CompareNoCaseOp); return innerLocale->CompareNoCase(a, b); };
    innerFs = platform->fs;
    wrappedFs = *innerFs;
    wrappedFs.Open = [](FsNode* p, const char16_t* n, uint32_t a, FsNode** o) { Timer t(OpenOp); return innerFs->Open(p, n, a, o); };
    wrappedFs.Next = [](FsNode* d, FsEntry* e) { Timer t(NextOp); return innerFs->Next(d, e); };
    wrappedFs.Close = [](FsNode* n) { Timer t(CloseOp); innerFs->Close(n); };
    wrappedFs.CompressedSize = [](FsNode* f, uint64_t* s) { Timer t(FsCompressedOp); return innerFs->CompressedSize(f, s); };
    wrappedFs.Query = [](FsNode* n, FsInfo* i) { Timer t(QueryOp); return innerFs->Query(n, i); };
    WrapNewerCalls(wrappedFs);
    wrappedFs.Remove = [](FsNode* n) { Timer t(RemoveOp); return innerFs->Remove(n); };
    wrappedFs.SetAttributes = [](FsNode* n, uint32_t a) { Timer t(SetAttributesOp); return innerFs->SetAttributes(n, a); };
    for (Tally& tally : tallies) {
        tally.calls = 0;
        tally.ticks = 0;
    }
    *platform = {&wrappedFs, &wrappedObserver};
    Pump = &wrappedPump;
    Locale = &wrappedLocale;
}

inline void Remove() {
    *run = innerRun;
    Pump = innerPump;
    Locale = innerLocale;
}

// One line per platform call met: calls, total seconds, microseconds per call.
inline void Print(double wholeSeconds) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double inCalls = 0;
    std::printf("  %-22s %10s %10s %10s\n", "platform call", "calls", "seconds", "us/call");
    for (int op = 0; op < OpCount; ++op) {
        if (!tallies[op].calls) continue;
        double seconds = static_cast<double>(tallies[op].ticks) / frequency.QuadPart;
        inCalls += seconds;
        unsigned long calls = tallies[op].calls;
        std::printf("  %-22s %10lu %10.3f %10.2f\n", OpName(op), calls, seconds, seconds * 1e6 / calls);
    }
    std::printf("  %-22s %10s %10.3f   (of %.3f s: the program's own work and the clock, or calls made side by side)\n",
                "in platform calls", "", inCalls, wholeSeconds);
}

}  // namespace profile

// Counts and times every platform call the scan makes, by wrapping the host table
// in force. Used by the benchmarks' profile runs only; the wrappers cost a clock
// read each, so profile figures are never compared with the timed rounds.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include <windows.h>
#include <cstdio>
#include <type_traits>

namespace profile {

enum Op { FindFirstOp, FindNextOp, FindCloseOp, CompressedOp, LastErrorOp, SetLastErrorOp,
          CompareNoCaseOp, StatusOp, DrainOp, TickOp, LogOp, OpenOp, NextOp, CloseOp, FsCompressedOp,
          QueryOp, IdentifyOp, MountOp, RemoveOp, SetAttributesOp, LinkCheckOp, OpCount };

inline const char* OpName(int op) {
    static const char* names[OpCount] = {"FindFirst", "FindNext", "FindClose", "CompressedFileSize",
                                         "LastError", "SetLastError", "CompareNoCase", "SetStatusText",
                                         "DrainMessages", "TickCount", "LogLastError", "Fs Open",
                                         "Fs Next", "Fs Close", "Fs CompressedSize", "Fs Query",
                                         "Fs Identify", "Fs MountOf", "Fs Remove", "Fs SetAttributes",
                                         "link check"};
    return names[op];
}

struct Tally {
    unsigned long calls;
    long long ticks;
};

inline Tally tallies[OpCount];
inline HostOps inner;
inline HostOps wrapped;
inline const FsOps* innerFs;
inline FsOps wrappedFs;

inline long long Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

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

// Puts the wrappers in front of the host in force.
inline void Install() {
    inner = *Host;
    wrapped = inner;
    wrapped.FindFirst = [](const char* p, FindEntry* e) { Timer t(FindFirstOp); return inner.FindFirst(p, e); };
    wrapped.FindNext = [](void* s, FindEntry* e) { Timer t(FindNextOp); return inner.FindNext(s, e); };
    wrapped.FindClose = [](void* s) { Timer t(FindCloseOp); inner.FindClose(s); };
    wrapped.CompressedFileSize = [](const char* p, uint32_t* h) { Timer t(CompressedOp); return inner.CompressedFileSize(p, h); };
    wrapped.LastError = []() { Timer t(LastErrorOp); return inner.LastError(); };
    wrapped.SetLastError = [](uint32_t c) { Timer t(SetLastErrorOp); inner.SetLastError(c); };
    wrapped.CompareNoCase = [](const char* a, const char* b) { Timer t(CompareNoCaseOp); return inner.CompareNoCase(a, b); };
    wrapped.SetStatusText = [](const char* s) { Timer t(StatusOp); inner.SetStatusText(s); };
    wrapped.DrainMessages = []() { Timer t(DrainOp); return inner.DrainMessages(); };
    wrapped.TickCount = []() { Timer t(TickOp); return inner.TickCount(); };
    wrapped.LogLastError = [](const char* s) { Timer t(LogOp); inner.LogLastError(s); };
    innerFs = Fs;
    wrappedFs = *Fs;
    wrappedFs.Open = [](FsNode* p, const char16_t* n, uint32_t a, FsNode** o) { Timer t(OpenOp); return innerFs->Open(p, n, a, o); };
    wrappedFs.Next = [](FsNode* d, FsEntry* e) { Timer t(NextOp); return innerFs->Next(d, e); };
    wrappedFs.Close = [](FsNode* n) { Timer t(CloseOp); innerFs->Close(n); };
    wrappedFs.CompressedSize = [](FsNode* f, uint64_t* s) { Timer t(FsCompressedOp); return innerFs->CompressedSize(f, s); };
    wrappedFs.Query = [](FsNode* n, FsInfo* i) { Timer t(QueryOp); return innerFs->Query(n, i); };
    WrapNewerCalls(wrappedFs);
    wrappedFs.Remove = [](FsNode* n) { Timer t(RemoveOp); return innerFs->Remove(n); };
    wrappedFs.SetAttributes = [](FsNode* n, uint32_t a) { Timer t(SetAttributesOp); return innerFs->SetAttributes(n, a); };
    for (Tally& tally : tallies) tally = Tally{};
    Host = &wrapped;
    Fs = &wrappedFs;
}

inline void Remove() {
    Host = &inner;
    Fs = innerFs;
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
        std::printf("  %-22s %10lu %10.3f %10.2f\n", OpName(op), tallies[op].calls, seconds,
                    seconds * 1e6 / tallies[op].calls);
    }
    std::printf("  %-22s %10s %10.3f   (of %.3f s; the rest is the program's own work and the clock)\n",
                "in platform calls", "", inCalls, wholeSeconds);
}

}  // namespace profile

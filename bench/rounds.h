// Rounds of two measured sides taken alternately (A B, B A, A B, ...), so that
// neither side always runs on a cache the other has just warmed; medians of each
// side and of each order are printed side by side.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace rounds {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Time(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// KESTREL_BENCH_ROUNDS, 5 unless set.
inline int Count() {
    const char* text = std::getenv("KESTREL_BENCH_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 5;
}

// One warming run of a, then rounds of both sides in alternating order.
inline void Compare(const char* nameA, const std::function<void()>& a, const char* nameB,
                    const std::function<void()>& b, int count) {
    a();
    std::vector<double> timesA, timesB, ratiosAFirst, ratiosBFirst;
    std::printf("  %-6s %-6s %10s %10s %8s\n", "round", "order", nameA, nameB, "ratio");
    for (int r = 0; r < count; ++r) {
        double ta, tb;
        bool aFirst = r % 2 == 0;
        if (aFirst) {
            ta = Time(a);
            tb = Time(b);
        } else {
            tb = Time(b);
            ta = Time(a);
        }
        timesA.push_back(ta);
        timesB.push_back(tb);
        (aFirst ? ratiosAFirst : ratiosBFirst).push_back(tb / ta);
        std::printf("  %-6d %-6s %9.3fs %9.3fs %7.2fx\n", r + 1, aFirst ? "A B" : "B A", ta, tb, tb / ta);
    }
    double ma = Median(timesA), mb = Median(timesB);
    std::printf("  %-13s %9.3fs %9.3fs %7.2fx   (A = %s, B = %s)\n", "median", ma, mb, ma > 0 ? mb / ma : 0.0,
                nameA, nameB);
    std::printf("  median ratio with A first %.2fx, with B first %.2fx\n", Median(ratiosAFirst),
                Median(ratiosBFirst));
}

}  // namespace rounds

// What grew since an earlier scan (reports/comparison.h compares the tables with it): each
// directory's change in bytes, and the two listings of it (CSV with three more columns, and
// the full-path report with a change column), sorted by growth, largest first, the total last.
#pragma once
#include "reports/comparison.h"
#include "reports/text_sink.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum GrowthState { GrowthKept, GrowthNew, GrowthRemoved };

struct GrowthRow {
    uint32_t row;                // table index; 0 for a directory that has vanished
    const EarlierRow* removed;   // the vanished directory as the earlier scan listed it
    uint64_t earlierBytes;       // the subtree's then; 0 for a new directory
    int64_t change;              // bytes now less bytes then
    GrowthState state;
};

// Every row that the CSV lists, and every directory that has vanished, by change in
// bytes (own bytes when own), largest first; the total row last. False when a path
// cannot be had.
bool ListGrowth(const Comparison& comparison, bool own, std::vector<GrowthRow>* out);

// The CSV of the scan in growth order, with the columns Earlier bytes, Change, State.
int WriteGrowthCsv(const TextSink& sink, const char* scanTime, const std::vector<GrowthRow>& rows);

// The full-path report in growth order (code page 932), a change column in front:
// the change in the current unit with its sign, "new" or "removed"; a removed
// directory shows its earlier size and its path below the scan's root text.
// earlierRoot: the earlier scan's root, as its CSV names it.
int WriteGrowthPathReport(const TextSink& sink, const std::vector<GrowthRow>& rows, const std::string& earlierRoot,
                          bool own);

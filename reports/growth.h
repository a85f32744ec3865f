// What grew since an earlier scan (reports/earlier_scan.h reads it back): each
// directory's change in bytes, and the two listings of it (CSV with three more columns, and the full-path
// report with a change column), sorted by growth, largest first, the total last.
#pragma once
#include "reports/earlier_scan.h"
#include "reports/text_sink.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum GrowthState { GrowthKept, GrowthNew, GrowthRemoved };

struct GrowthRow {
    uint32_t row;                // table index; 0 for a directory that has vanished
    const EarlierRow* earlier;   // null for a new directory
    int64_t change;              // bytes now less bytes then
    GrowthState state;
};

// Every row that the CSV lists, and every earlier row matched by none, by change in
// bytes (own bytes when own), largest first; the total row last. Rows are matched by
// kind and path (ASCII letters without case). False when a path cannot be had.
bool ListGrowth(const EarlierScan& earlier, bool own, std::vector<GrowthRow>* out);

// The CSV of the scan in growth order, with the columns Earlier bytes, Change, State.
int WriteGrowthCsv(const TextSink& sink, const char* scanTime, const std::vector<GrowthRow>& rows);

// The full-path report in growth order (code page 932), a change column in front:
// the change in the current unit with its sign, "new" or "removed"; a removed
// directory shows its earlier size and its path below the scan's root text.
int WriteGrowthPathReport(const TextSink& sink, const std::vector<GrowthRow>& rows, const EarlierScan& earlier,
                          bool own);

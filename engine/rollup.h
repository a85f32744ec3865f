// Adding every directory's subtree into its parent's row, in one pass.
#pragma once
#include "engine/tables.h"
#include <cstdint>

struct ScanTotals {
    uint32_t subdirs;
    uint32_t files;
    uint64_t size;
    uint64_t gap;
};

// Rolls rows 1..count of table up after a complete walk of scanPath (upper-cased,
// ending in a backslash): each row's subtree fields get the subtree fields of its
// child rows, the root's own row is renamed "\.\" with depth 1 when it has any
// sub-directory row, and totals receives the sums of every row's own values.
// Tests the abort flag and drains once per row; returns -1 when stopped there
// (rows before the stopping one are complete) or when the tables were lost.
int RollUp(DirTable* table, const char* scanPath, ScanTotals* totals);

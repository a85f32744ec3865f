// Ordering of both tables by the user's key, and in the orders the reports need.
#pragma once
#include "engine/host.h"
#include "engine/tables.h"
#include <cstdint>

// SortKey codes: 2 x key + direction (bit 0 set = descending); key name 0, size 1, gap 2.
enum SortKeyCode {
    SortNameAscending = 0,
    SortNameDescending = 1,
    SortSizeAscending = 2,
    SortSizeDescending = 3,
    SortGapAscending = 4,
    SortGapDescending = 5,
    PathOrder = 6,            // whole names, no length limit (tree report)
    // The change since an earlier scan (engine/earlier_figures.h), a new directory's whole
    // size; the list alone is put in this order, never the stored setting.
    GrowthAscending = 8,
    GrowthDescending = 9,
};

// The user's codes 0 to 5 by their parts: the key (its ascending code) and the direction.
enum SortKey {
    KeyName = SortNameAscending,
    KeySize = SortSizeAscending,
    KeyGap = SortGapAscending,
    KeyGrowth = GrowthAscending,
};
inline bool IsUserSortCode(int code) { return code >= SortNameAscending && code <= SortGapDescending; }
inline bool IsGrowthCode(int code) { return code == GrowthAscending || code == GrowthDescending; }
inline bool SortIsDescending(int code) { return (code & 1) != 0; }
inline int SortKeyOf(int code) { return code & ~1; }
inline int SortCodeOf(int key, bool descending) { return key | (descending ? 1 : 0); }

// Bits of the request word of SortDirTable beside the code in bits 0 to 3.
enum SortRequestBits : int {
    SortCodeMask = 15,
    FullPathNames = 16,
    OwnValues = 32,
};

// Sorts directory rows 1..count-1 of DirTab (row 0 and the last row stay) and sets
// CompareMode from the request; observer is told the step.
void SortDirTable(const RunObserver& observer, int request);
// Sorts extension rows 1..count-1 of ExtTab; the code is used as passed.
void SortExtTable(const RunObserver& observer, int code);

// Negative when a goes before b, positive when after, 0 when equal (or when the
// drain of the message queue met a quit). Equal sizes and gaps give +1.
int32_t CompareDirRows(int code, const DirRecord* a, const DirRecord* b);
int32_t CompareExtRows(int code, const ExtRecord* a, const ExtRecord* b);

// Sorts the n records starting at rows; n <= 1 leaves them as they are.
void SortDirRows(int code, DirRecord* rows, uint32_t n);
// The order SortDirRows would put the rows in, leaving them where they are: order[i] is
// the place in rows of the i-th. For names, PathOrder and the change; false for another
// code, or when the memory for it is not there.
bool DirRowOrder(int code, const DirRecord* rows, uint32_t n, uint32_t* order);
void SortExtRows(int code, ExtRecord* rows, uint32_t n);

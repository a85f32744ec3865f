#include "engine/sort.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include <cstdlib>
#include <cstring>

namespace {

enum { PendingRangePlaces = 2200, ShortRange = 10 };

// True when this comparison's drain met the quit. A quit met earlier stays pending
// without further drains, so later comparisons order the rows as usual.
bool QuitMetNow() {
    bool before = QuitPending;
    return PollMessages() && !before;
}

// Byte-wise, A-Z taken as a-z, over at most limit bytes (0: no limit).
int32_t CompareFolded(const char* a, const char* b, uint32_t limit) {
    for (uint32_t k = 0; limit == 0 || k < limit; ++k) {
        unsigned char x = FoldAscii932(a[k]), y = FoldAscii932(b[k]);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

const char* NameOf(const DirRecord* row) { return row->name ? row->name : ""; }

// Equal values never compare equal: a goes after b.
int32_t CompareValues(bool descending, uint64_t va, uint64_t vb) {
    if (descending) return va > vb ? -1 : 1;
    return va < vb ? -1 : 1;
}

bool IsValueCode(int code) { return code >= SortSizeAscending && code <= SortGapDescending; }

uint64_t DirValue(int code, const DirRecord* row) {
    bool own = CompareMode == ByOwnValues;
    if (code <= SortSizeDescending) return own ? row->sizeOwn : row->sizeTree;
    return own ? row->gapOwn : row->gapTree;
}

uint64_t ExtValue(int code, const ExtRecord* row) {
    return code <= SortSizeDescending ? row->size : row->gap;
}

int32_t CompareNames(int code, const char* a, const char* b) {
    int32_t r = CompareFolded(a, b, 13);
    return code == SortNameAscending ? r : -r;
}

// A directory row in a sort by name: the text compared, found once instead of at every
// comparison (finding the last component of both names was most of a name sort's time).
struct NameKey {
    const char* text;
    uint32_t row;
};

uint64_t ValueOf(int code, const DirRecord* row) { return DirValue(code, row); }
uint64_t ValueOf(int code, const ExtRecord* row) { return ExtValue(code, row); }
uint64_t ValueOf(int, const NameKey*) { return 0; }   // names are no value key
int32_t Compare(int code, const DirRecord* a, const DirRecord* b) { return CompareDirRows(code, a, b); }
int32_t Compare(int code, const ExtRecord* a, const ExtRecord* b) { return CompareExtRows(code, a, b); }
int32_t Compare(int code, const NameKey* a, const NameKey* b) {
    if (QuitMetNow()) return 0;
    return CompareNames(code, a->text, b->text);
}

template <typename Row>
void Swap(Row* a, Row* b) {
    Row t = *a;
    *a = *b;
    *b = t;
}

// The final pass over the whole array. Done literally, every row moves in front of
// all earlier rows of equal value (equal values compare +1), which costs n^2/2 moves
// on a long run of equal values, such as thousands of empty directories. So value
// keys insert stably, moving only past rows of a strictly later value, and then
// reverse each run of equal values: the same order, in time linear in the runs.
template <typename Row>
void InsertionPass(int code, Row* rows, int64_t n) {
    bool byValue = IsValueCode(code);
    for (int64_t t = 1; t < n; ++t) {
        Row x = rows[t];
        int64_t s = t - 1;
        if (byValue) {
            while (s >= 0 && Compare(code, &x, &rows[s]) < 0) {
                rows[s + 1] = rows[s];
                --s;
            }
        } else {
            while (s >= 0 && Compare(code, &rows[s], &x) > 0) {
                rows[s + 1] = rows[s];
                --s;
            }
        }
        rows[s + 1] = x;
    }
    if (!byValue) return;
    for (int64_t start = 0; start < n;) {
        int64_t end = start + 1;
        uint64_t v = ValueOf(code, &rows[start]);
        while (end < n && ValueOf(code, &rows[end]) == v) ++end;
        for (int64_t l = start, r = end - 1; l < r; ++l, --r) Swap(&rows[l], &rows[r]);
        start = end;
    }
}

// Quicksort with an explicit stack of pending ranges; ranges of at most eleven rows
// are left to the insertion pass.
template <typename Row>
void SortRows(int code, Row* rows, uint32_t count) {
    if (count <= 1) return;
    int64_t n = count;
    int64_t pendingLo[PendingRangePlaces], pendingHi[PendingRangePlaces];
    int top = 0;
    int64_t lo = 0, hi = n - 1;
    for (;;) {
        if (hi - lo <= ShortRange) {
            if (top == 0) break;
            --top;
            lo = pendingLo[top];
            hi = pendingHi[top];
        }
        Row p = rows[(lo + hi) / 2];
        int64_t i = lo, j = hi;
        for (;;) {
            while (Compare(code, &rows[i], &p) < 0) ++i;
            while (Compare(code, &p, &rows[j]) < 0) --j;
            if (i >= j) break;
            Swap(&rows[i], &rows[j]);
            ++i;
            --j;
        }
        // The larger part waits on the stack, so it holds about log2(n) ranges; the
        // check only guards the array (a range not pushed is still finished below).
        if (hi - j < i - lo) {
            if (i - lo > ShortRange && top < PendingRangePlaces) {
                pendingLo[top] = lo;
                pendingHi[top] = i - 1;
                ++top;
            }
            lo = j + 1;
        } else {
            if (hi - j > ShortRange && top < PendingRangePlaces) {
                pendingLo[top] = j + 1;
                pendingHi[top] = hi;
                ++top;
            }
            hi = i - 1;
        }
    }
    InsertionPass(code, rows, n);
}

}  // namespace

int32_t CompareDirRows(int code, const DirRecord* a, const DirRecord* b) {
    if (QuitMetNow()) return 0;
    switch (code) {
    case SortNameAscending:
    case SortNameDescending: {
        const char* na = NameOf(a);
        const char* nb = NameOf(b);
        if (CompareMode != ByFullPath) {
            na = LastComponent932(na);
            nb = LastComponent932(nb);
        }
        return CompareNames(code, na, nb);
    }
    case SortSizeAscending:
    case SortSizeDescending:
    case SortGapAscending:
    case SortGapDescending:
        return CompareValues(SortIsDescending(code), DirValue(code, a), DirValue(code, b));
    case PathOrder:
        return CompareFolded(NameOf(a), NameOf(b), 0);
    default:
        return 0;
    }
}

int32_t CompareExtRows(int code, const ExtRecord* a, const ExtRecord* b) {
    if (QuitMetNow()) return 0;
    switch (code) {
    case SortNameAscending:
        return CompareFolded(a->text, b->text, 3);
    case SortNameDescending:
        return -CompareFolded(a->text, b->text, 3);
    case SortSizeAscending:
    case SortSizeDescending:
    case SortGapAscending:
    case SortGapDescending:
        return CompareValues(SortIsDescending(code), ExtValue(code, a), ExtValue(code, b));
    default:
        return 0;
    }
}

namespace {

// The same procedure on keys, whose comparisons give exactly those of the rows, so the
// rows end in the same order; then the rows are put in the keys' order. False, rows
// untouched, when the memory for it is not there.
bool SortByNameKeys(int code, DirRecord* rows, uint32_t n) {
    NameKey* keys = static_cast<NameKey*>(std::malloc(sizeof(NameKey) * n));
    DirRecord* copy = static_cast<DirRecord*>(std::malloc(sizeof(DirRecord) * n));
    bool ready = keys && copy;
    if (ready) {
        for (uint32_t i = 0; i < n; ++i) {
            const char* name = NameOf(&rows[i]);
            keys[i] = NameKey{CompareMode == ByFullPath ? name : LastComponent932(name), i};
        }
        SortRows(code, keys, n);
        std::memcpy(copy, rows, sizeof(DirRecord) * n);
        for (uint32_t i = 0; i < n; ++i) rows[i] = copy[keys[i].row];
    }
    std::free(keys);
    std::free(copy);
    return ready;
}

}  // namespace

void SortDirRows(int code, DirRecord* rows, uint32_t n) {
    bool byName = code == SortNameAscending || code == SortNameDescending;
    if (byName && n > 1 && SortByNameKeys(code, rows, n)) return;
    SortRows(code, rows, n);
}
void SortExtRows(int code, ExtRecord* rows, uint32_t n) { SortRows(code, rows, n); }

void SortDirTable(const RunObserver& observer, int request) {
    int code = request & SortCodeMask;
    if ((code == SortNameAscending || code == SortNameDescending) && (request & FullPathNames))
        CompareMode = ByFullPath;
    else if (request & OwnValues)
        CompareMode = ByOwnValues;
    else
        CompareMode = ByComponent;
    observer.ShowStatus("只今、ソート中です！！");
    // Rows 1..count are in use; the last one (the total row) stays in place.
    if (DirTab.count > 1) SortDirRows(code, DirTab.rows + 1, DirTab.count - 1);
}

void SortExtTable(const RunObserver& observer, int code) {
    observer.ShowStatus("只今、ソート中です！！");
    if (ExtTab.count > 1) SortExtRows(code, ExtTab.rows + 1, ExtTab.count - 1);
}

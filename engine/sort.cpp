#include "engine/sort.h"
#include "engine/drain.h"
#include "engine/earlier_figures.h"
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
template <typename Value>
int32_t CompareValues(bool descending, Value va, Value vb) {
    if (descending) return va > vb ? -1 : 1;
    return va < vb ? -1 : 1;
}

bool IsValueCode(int code) { return code >= SortSizeAscending && code <= SortGapDescending; }

uint64_t DirValue(int code, const DirRecord* row) {
    bool own = CompareMode == ByOwnValues;
    if (IsGrowthCode(code)) return static_cast<uint64_t>(RowChange(&DirTab, row, own));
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

// A directory row in a sort by its change: the change, found once for each row.
struct GrowthKey {
    int64_t change;
    uint32_t row;
};

uint64_t ValueOf(int code, const DirRecord* row) { return DirValue(code, row); }
uint64_t ValueOf(int code, const ExtRecord* row) { return ExtValue(code, row); }
uint64_t ValueOf(int, const NameKey*) { return 0; }   // names are no value key
uint64_t ValueOf(int, const GrowthKey* key) { return static_cast<uint64_t>(key->change); }
int32_t Compare(int code, const DirRecord* a, const DirRecord* b) { return CompareDirRows(code, a, b); }
int32_t Compare(int code, const ExtRecord* a, const ExtRecord* b) { return CompareExtRows(code, a, b); }
int32_t Compare(int code, const NameKey* a, const NameKey* b) {
    if (QuitMetNow()) return 0;
    if (code == PathOrder) return CompareFolded(a->text, b->text, 0);
    return CompareNames(code, a->text, b->text);
}
int32_t Compare(int code, const GrowthKey* a, const GrowthKey* b) {
    if (QuitMetNow()) return 0;
    return CompareValues(SortIsDescending(code), a->change, b->change);
}

// Whether the code orders rows of this kind by a value, equal values comparing +1. Only
// directory rows have a change.
bool ByValue(int code, const DirRecord*) { return IsValueCode(code) || IsGrowthCode(code); }
bool ByValue(int code, const GrowthKey*) { return IsGrowthCode(code); }
bool ByValue(int code, const ExtRecord*) { return IsValueCode(code); }
bool ByValue(int, const NameKey*) { return false; }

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
    bool byValue = ByValue(code, rows);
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
    case GrowthAscending:
    case GrowthDescending: {
        const bool own = CompareMode == ByOwnValues;
        return CompareValues(SortIsDescending(code), RowChange(&DirTab, a, own), RowChange(&DirTab, b, own));
    }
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

bool ByKeys(int code) { return code <= SortNameDescending || code == PathOrder || IsGrowthCode(code); }

// The same procedure on keys, whose comparisons give exactly those of the rows, so the
// rows end in the same order: order[i] is the place in rows of the i-th in that order.
// False when the memory for it is not there.
template <typename Key, typename MakeKey>
bool OrderByKeys(int code, const DirRecord* rows, uint32_t n, uint32_t* order, MakeKey make) {
    Key* keys = static_cast<Key*>(std::malloc(sizeof(Key) * n));
    if (!keys) return false;
    for (uint32_t i = 0; i < n; ++i) keys[i] = make(rows[i], i);
    SortRows(code, keys, n);
    for (uint32_t i = 0; i < n; ++i) order[i] = keys[i].row;
    std::free(keys);
    return true;
}

bool OrderOfRows(int code, const DirRecord* rows, uint32_t n, uint32_t* order) {
    if (IsGrowthCode(code)) {
        const bool own = CompareMode == ByOwnValues;
        return OrderByKeys<GrowthKey>(code, rows, n, order, [own](const DirRecord& row, uint32_t i) {
            return GrowthKey{RowChange(&DirTab, &row, own), i};
        });
    }
    const bool whole = code == PathOrder || CompareMode == ByFullPath;
    return OrderByKeys<NameKey>(code, rows, n, order, [whole](const DirRecord& row, uint32_t i) {
        const char* name = NameOf(&row);
        return NameKey{whole ? name : LastComponent932(name), i};
    });
}

// Sorted through keys, then the rows put in the keys' order. False, rows untouched, when
// the memory for it is not there.
bool SortByKeys(int code, DirRecord* rows, uint32_t n) {
    uint32_t* order = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * n));
    DirRecord* copy = static_cast<DirRecord*>(std::malloc(sizeof(DirRecord) * n));
    bool ready = order && copy && OrderOfRows(code, rows, n, order);
    if (ready) {
        std::memcpy(copy, rows, sizeof(DirRecord) * n);
        for (uint32_t i = 0; i < n; ++i) rows[i] = copy[order[i]];
    }
    std::free(order);
    std::free(copy);
    return ready;
}

}  // namespace

void SortDirRows(int code, DirRecord* rows, uint32_t n) {
    if (ByKeys(code) && n > 1 && SortByKeys(code, rows, n)) return;
    SortRows(code, rows, n);
}

bool DirRowOrder(int code, const DirRecord* rows, uint32_t n, uint32_t* order) {
    if (!ByKeys(code)) return false;
    return n == 0 || OrderOfRows(code, rows, n, order);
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

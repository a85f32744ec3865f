// The sorts against a plain, literal rendering of the same quicksort-and-insertion
// procedure on generated tables full of equal keys: the exact order must agree,
// since the order of equal rows is what the reports print.
#include "engine/sort.h"
#include "engine/drain.h"
#include "engine/earlier_figures.h"
#include "engine/state.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Folding A to Z alone and returning unsigned bytes fixes the order the text comparisons rely on.
// The underscore (0x5F) lies between 'Z' and 'a', so after folding it sorts ahead of the letters,
// and bytes from 0x80 up sort after ASCII instead of turning negative.
unsigned char Small(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
}

// Text after the last backslash, stepping over double-byte characters.
const char* AfterLastBackslash(const char* name) {
    // A name without a backslash counts as its own last component; one that ends in a backslash
    // gives an empty text.
    const char* start = name;
    for (const char* p = name; *p; ++p) {
        unsigned char b = static_cast<unsigned char>(*p);
        // A trail byte may have the value of a backslash, so it is passed over together with its
        // lead byte. The test of p[1] keeps a lead byte at the very end of the name from carrying
        // the loop past the terminator.
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && p[1]) { ++p; continue; }
        if (b == '\\') start = p + 1;
    }
    return start;
}

// Gives exactly -1, 0 or 1, so callers can turn the order round by negating. A text that is the
// beginning of a longer one sorts first, since its terminator is below every other byte.
int CompareText(const char* a, const char* b, size_t limit) {
    for (size_t k = 0; k < limit; ++k) {
        if (Small(a[k]) != Small(b[k])) return Small(a[k]) < Small(b[k]) ? -1 : 1;
        // The bytes are equal here, so a zero means that both texts end; under SIZE_MAX this is
        // what stops equal texts.
        if (a[k] == 0) break;
    }
    return 0;
}

// Even codes ascend and odd ones descend, but a tie gives 1 in both, whichever row comes first.
// Two equal rows thus each go after the other, and their final order depends on the exact steps of
// the sort.
int CompareNumbers(int code, uint64_t va, uint64_t vb) {
    if (code & 1) return va > vb ? -1 : 1;
    return va < vb ? -1 : 1;
}

// Signed, so that a row that shrank sorts below one that grew: under code 8, -5 against 3 gives
// -1, where an unsigned comparison would see -5 as a huge number. Ties give 1 as in
// CompareNumbers.
int CompareChanges(int code, int64_t va, int64_t vb) {
    if (code & 1) return va > vb ? -1 : 1;
    return va < vb ? -1 : 1;
}

// What the earlier scan held of the generated rows: the ones whose ownBytes is odd were
// listed, with bytes a little off theirs; the rest are new.
bool EarlierOf(const DirRecord& row, EarlierFigures* then) {
    // On false *then keeps what it held, so a caller that goes on regardless must have filled it
    // beforehand.
    if (row.sizeOwn % 2 == 0) return false;
    *then = EarlierFigures{row.sizeTree / 2 + row.gapOwn, row.gapTree};
    return true;
}

// A row without earlier figures is measured against zeros, so its whole size counts as change. The
// subtraction wraps in unsigned arithmetic and the cast brings the sign back: 3 now against 5
// before gives -2.
int64_t ReferenceChange(int mode, const DirRecord& row) {
    EarlierFigures then = {0, 0};
    EarlierOf(row, &then);
    return mode == ByOwnValues ? static_cast<int64_t>(row.sizeOwn - then.ownBytes)
                               : static_cast<int64_t>(row.sizeTree - then.bytes);
}

// Names can compare equal; the value codes 2 to 5, 8 and 9 never do. A code without a key, such as
// 7, makes all rows equal, which still tests the sort because partitioning moves equal rows.
int ReferenceDir(int code, int mode, const DirRecord& a, const DirRecord& b) {
    const char* na = a.name;
    const char* nb = b.name;
    bool own = mode == ByOwnValues;
    switch (code) {
    case 0:
    case 1: {
        if (mode != ByFullPath) { na = AfterLastBackslash(na); nb = AfterLastBackslash(nb); }
        int r = CompareText(na, nb, 13);
        return code == 0 ? r : -r;
    }
    case 2: case 3: return CompareNumbers(code, own ? a.sizeOwn : a.sizeTree, own ? b.sizeOwn : b.sizeTree);
    case 4: case 5: return CompareNumbers(code, own ? a.gapOwn : a.gapTree, own ? b.gapOwn : b.gapTree);
    // Whole paths in any mode and without the 13-byte limit, so the names must be terminated.
    case 6: return CompareText(na, nb, SIZE_MAX);
    case 8: case 9: return CompareChanges(code, ReferenceChange(mode, a), ReferenceChange(mode, b));
    default: return 0;
    }
}

int ReferenceExt(int code, const ExtRecord& a, const ExtRecord& b) {
    switch (code) {
    case 0: return CompareText(a.text, b.text, 3);
    case 1: return -CompareText(a.text, b.text, 3);
    case 2: case 3: return CompareNumbers(code, a.size, b.size);
    case 4: case 5: return CompareNumbers(code, a.gap, b.gap);
    default: return 0;
    }
}

// The procedure step by step, with no shortcut in the insertion pass.
template <typename Row, typename Compare>
void ReferenceSort(std::vector<Row>& rows, Compare compare) {
    // Signed, because hi and s may drop to -1 when a part is empty or a row moves to the front.
    long n = static_cast<long>(rows.size());
    if (n <= 1) return;
    std::vector<std::pair<long, long>> stack;
    long lo = 0, hi = n - 1;
    while (true) {
        // A range of up to 11 rows is left unsorted here for the insertion pass at the end.
        if (hi - lo <= 10) {
            if (stack.empty()) break;
            // A range taken from the stack goes straight to partitioning, with no second look at
            // its length. One of exactly 11 rows is therefore split here, though the same range
            // reached directly would be set aside; equal rows come out differently if this
            // changes.
            lo = stack.back().first;
            hi = stack.back().second;
            stack.pop_back();
        }
        // The pivot is a copy, since the swaps below may move the row it came from.
        Row p = rows[(lo + hi) / 2];
        long i = lo, j = hi;
        // Both scans stop at rows equal to the pivot, so ties are swapped too. With 12 equal rows
        // i and j meet after six swaps and the range is reversed. The scans need no bounds check:
        // the pivot's own row stops the first ones, and rows already swapped stop the later ones.
        while (true) {
            while (compare(rows[i], p) < 0) i++;
            while (compare(p, rows[j]) < 0) j--;
            if (i >= j) break;
            std::swap(rows[i], rows[j]);
            i++;
            j--;
        }
        // The longer part is put off and the shorter one taken next, which keeps the stack small.
        // When i and j stop on the same row, that row belongs to neither part.
        if (hi - j < i - lo) {
            if (i - lo > 10) stack.push_back({lo, i - 1});
            lo = j + 1;
        } else {
            if (hi - j > 10) stack.push_back({j + 1, hi});
            hi = i - 1;
        }
    }
    // Runs over the whole table, not range by range. A result of 1 for a tie moves the later row
    // ahead of its equals, while 0 leaves it behind them.
    for (long t = 1; t < n; t++) {
        Row x = rows[t];
        long s = t - 1;
        while (s >= 0 && compare(rows[s], x) > 0) {
            rows[s + 1] = rows[s];
            s--;
        }
        rows[s + 1] = x;
    }
}

// Few distinct names and values, so that most keys collide.
struct Generated {
    // The records in dirs point into these strings. A deque does not move its elements when it
    // grows at the end, so the pointers hold while names lives.
    std::deque<std::string> names;
    std::vector<DirRecord> dirs;
    std::vector<ExtRecord> exts;
};

Generated Generate(uint32_t seed, size_t n, uint32_t distinct, bool wide) {
    static const char* const parents[] = {"C:\\", "C:\\WORK\\", "D:\\data\\Sub\\", "C:\\表\\"};
    static const char* const leaves[] = {
        "alpha", "Alpha", "ALPHA", "beta", "_tmp", "src", "SRC", "longdirectory1", "LongDirectoryX",
        "表", "表a", "b", "zz", "abcdefghijklm", "abcdefghijkln"};
    static const char* const texts[] = {"txt", "TXT", "c", "cpp", "h", "???", "_x", "lzh", "表"};
    std::mt19937 rng(seed);
    Generated g;
    for (size_t k = 0; k < n; ++k) {
        std::string name = std::string(parents[rng() % 4]) + leaves[rng() % 15];
        if (rng() % 3 == 0) name += "\\" + std::string(leaves[rng() % 15]);
        g.names.push_back(name);
        auto value = [&]() -> uint64_t {
            uint64_t v = rng() % distinct;
            // The wide form puts the drawn number in the upper 32 bits and a random bit at the
            // bottom: 1 becomes 0x100000000 or 0x100000001. A comparison that dropped either half
            // would order such rows wrongly.
            return wide ? (v << 32) | (rng() % 2) : v;
        };
        DirRecord d{};
        d.name = &g.names.back()[0];
        d.sizeTree = value();
        d.gapTree = value();
        d.sizeOwn = value();
        d.gapOwn = value();
        g.dirs.push_back(d);
        ExtRecord e{};
        std::strncpy(e.text, texts[rng() % 9], 3);
        e.count = static_cast<uint32_t>(k);   // identifies the row
        e.size = value();
        e.gap = value();
        g.exts.push_back(e);
    }
    return g;
}

// The vectors are compared by address, not by text, so two rows with the same name still count as
// different rows.
std::vector<const char*> DirOrder(const std::vector<DirRecord>& rows) {
    std::vector<const char*> out;
    for (const DirRecord& r : rows) out.push_back(r.name);
    return out;
}

std::vector<uint32_t> ExtOrder(const std::vector<ExtRecord>& rows) {
    std::vector<uint32_t> out;
    for (const ExtRecord& r : rows) out.push_back(r.count);
    return out;
}

// Presorted and reversed runs besides random ones: the partitions then fall differently.
enum Shape { Random, Ascending, Descending };

// Reversing after a stable sort also turns round the rows with equal keys, so Descending is the
// exact mirror of Ascending.
template <typename Row, typename Less>
void Shaped(std::vector<Row>& rows, Shape shape, Less less) {
    if (shape == Random) return;
    std::stable_sort(rows.begin(), rows.end(), less);
    if (shape == Descending) std::reverse(rows.begin(), rows.end());
}

class SortReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        QuitPending = false;
        ResetDrainClock();
        savedMode = CompareMode;
    }
    void TearDown() override {
        CompareMode = savedMode;
        ReleaseEarlierFigures(&DirTab);
    }
    // The generated rows' earlier figures, as a comparison keeps them beside DirTab.
    void KeepEarlierFigures(const std::vector<DirRecord>& rows) {
        // Rows with an even sizeOwn are left out, which makes them new to the code under test just
        // as EarlierOf makes them new to the reference.
        EarlierFigureSet set;
        EarlierFigures then;
        for (const DirRecord& row : rows)
            if (EarlierOf(row, &then)) set.Add(row, then);
        ASSERT_EQ(InstallEarlierFigures(&DirTab, std::move(set)), 0);
    }
    int savedMode = ByComponent;
};

}  // namespace

TEST_F(SortReferenceTest, SameOrderAsTheLiteralProcedure) {
    // Up to 11 rows the insertion pass does all the work; 12 is the first size that is
    // partitioned.
    const size_t sizes[] = {2, 3, 11, 12, 13, 24, 25, 100, 257, 1000};
    const uint32_t distincts[] = {1, 2, 5, 1000};
    const int modes[] = {ByComponent, ByFullPath, ByOwnValues};
    uint32_t seed = 1;
    for (size_t n : sizes)
        for (uint32_t distinct : distincts)
            for (bool wide : {false, true})
                for (Shape shape : {Random, Ascending, Descending}) {
                    // With one distinct number the upper half is always 0, so the values would not
                    // be wide at all.
                    if (wide && distinct == 1) continue;
                    Generated g = Generate(seed++, n, distinct, wide);
                    Shaped(g.dirs, shape, [](const DirRecord& a, const DirRecord& b) { return a.sizeTree < b.sizeTree; });
                    Shaped(g.exts, shape, [](const ExtRecord& a, const ExtRecord& b) { return a.size < b.size; });
                    KeepEarlierFigures(g.dirs);
                    for (int code = 0; code <= 9; ++code) {
                        for (int mode : modes) {
                            // Names read the mode for ByFullPath, values for ByOwnValues.
                            bool matters = mode == ByComponent || (code <= 1 && mode == ByFullPath) ||
                                           (code >= 2 && code != 6 && mode == ByOwnValues);
                            if (!matters) continue;
                            std::vector<DirRecord> expected = g.dirs, actual = g.dirs;
                            ReferenceSort(expected, [&](const DirRecord& a, const DirRecord& b) {
                                return ReferenceDir(code, mode, a, b);
                            });
                            // The reference takes the mode as an argument, but the sort under test
                            // reads this global.
                            CompareMode = mode;
                            const uint32_t count = static_cast<uint32_t>(actual.size());
                            std::vector<uint32_t> order(count);
                            // Asked before SortDirRows moves the rows, because the numbers in
                            // order refer to their places in the unsorted table.
                            const bool ordered = DirRowOrder(code, actual.data(), count, order.data());
                            SortDirRows(code, actual.data(), count);
                            ASSERT_EQ(DirOrder(actual), DirOrder(expected))
                                << "directories: n " << n << " distinct " << distinct << " wide " << wide
                                << " shape " << shape << " code " << code << " mode " << mode;
                            // The order alone, the rows left where they were, is the same.
                            ASSERT_EQ(ordered, code <= 1 || code == 6 || code >= 8) << code;
                            if (!ordered) continue;
                            std::vector<const char*> byOrder;
                            for (uint32_t k : order) byOrder.push_back(g.dirs[k].name);
                            ASSERT_EQ(byOrder, DirOrder(expected)) << "order of code " << code << " mode " << mode;
                        }
                        // Outside the mode loop, since the extension keys take no mode. From code
                        // 6 on all rows are equal, yet the order must still agree.
                        std::vector<ExtRecord> expected = g.exts, actual = g.exts;
                        ReferenceSort(expected, [&](const ExtRecord& a, const ExtRecord& b) {
                            return ReferenceExt(code, a, b);
                        });
                        SortExtRows(code, actual.data(), static_cast<uint32_t>(actual.size()));
                        ASSERT_EQ(ExtOrder(actual), ExtOrder(expected))
                            << "extensions: n " << n << " distinct " << distinct << " wide " << wide
                            << " shape " << shape << " code " << code;
                    }
                }
}

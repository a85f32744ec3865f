#include "reports/comparison.h"
#include "engine/earlier_figures.h"
#include "engine/path932.h"
#include "engine/tables.h"
#include "reports/csv_report.h"
#include <cstring>
#include <functional>
#include <new>
#include <unordered_map>

namespace {

uint32_t HashOf(const std::string& folded) { return static_cast<uint32_t>(std::hash<std::string>()(folded)); }

// The hash of the folded path, folded as it is read: no copy is made of each row's path.
uint32_t FoldedHash(const std::string& path) {
    uint32_t hash = 2166136261u;
    for (char c : path) hash = (hash ^ FoldAscii932(c)) * 16777619u;
    return hash;
}

bool SameFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii932(a[i]) != FoldAscii932(b[i])) return false;
    return true;
}

// The scan's directory rows by the hash of their folded path, open addressing: an index
// of two words a row, verified against the row's own path when a hash agrees.
class RowIndex {
public:
    void Build() {
        size_t slots = 16;
        while (slots < 2 * static_cast<size_t>(DirTab.count) + 2) slots *= 2;
        rows_.assign(slots, 0);
        hashes_.assign(slots, 0);
        matched_.assign(DirTab.count + 1, false);
        std::string path;
        for (uint32_t i = 1; i <= DirTab.count; ++i) {
            const char* kind = CsvRowKind(i);
            if (kind == CsvKindRootFiles) rootFiles_ = i;
            if (kind == CsvKindTotal) total_ = i;
            if (kind != CsvKindDirectory) continue;
            // A row whose path cannot be had stays unmatched: it shows as new.
            if (!CsvRowPath(i, &path)) continue;
            const uint32_t hash = FoldedHash(path);
            size_t at = hash & (slots - 1);
            while (rows_[at] != 0) at = (at + 1) & (slots - 1);
            rows_[at] = i;
            hashes_[at] = hash;
        }
    }

    // The row of the scan the earlier directory is, 0 when none. *twice when the row
    // was given to an earlier directory of the same path already. A row of the very
    // spelling is taken before one that differs in case.
    uint32_t Find(const std::string& path, bool* twice) {
        const uint32_t hash = FoldedHash(path);
        const size_t mask = rows_.size() - 1;
        uint32_t found = 0;
        *twice = false;
        for (size_t at = hash & mask; rows_[at] != 0; at = (at + 1) & mask) {
            if (hashes_[at] != hash || !CsvRowPath(rows_[at], &candidate_) || !SameFolded(candidate_, path)) continue;
            if (matched_[rows_[at]]) {
                *twice = true;
                return 0;
            }
            if (found == 0 || candidate_ == path) found = rows_[at];
        }
        return found;
    }

    void Match(uint32_t row) { matched_[row] = true; }
    uint32_t RootFiles() const { return rootFiles_; }
    uint32_t Total() const { return total_; }

private:
    std::vector<uint32_t> rows_, hashes_;
    std::vector<bool> matched_;
    std::string candidate_;   // read into again for each row that is looked at
    uint32_t rootFiles_ = 0, total_ = 0;
};

// What the reading builds: the figures of the scan's rows and what has vanished.
struct Builder {
    RowIndex index;
    std::string root;            // the scan's, as CsvRootPath gives it
    bool checkRoot = true;
    Comparison result;
    EarlierFigureSet figures;
    std::unordered_multimap<uint32_t, size_t> vanishedByPath;   // folded path's hash, place in result.vanished

    bool Heading(const std::string& time, const std::string& earlierRoot) {
        if (checkRoot && FoldedPath(earlierRoot) != FoldedPath(root)) return false;
        result.time = time;
        result.root = earlierRoot;
        return true;
    }

    bool Vanished(EarlierRow&& row) {
        const std::string folded = FoldedPath(row.path);
        const uint32_t hash = HashOf(folded);
        auto same = vanishedByPath.equal_range(hash);
        for (auto it = same.first; it != same.second; ++it)
            if (FoldedPath(result.vanished[it->second].path) == folded) return false;
        vanishedByPath.emplace(hash, result.vanished.size());
        result.vanished.push_back(std::move(row));
        return true;
    }

    bool Row(EarlierRow& row) {
        uint32_t at = 0;
        if (row.kind == CsvKindRootFiles) {
            at = index.RootFiles();
        } else if (row.kind == CsvKindTotal) {
            at = index.Total();
        } else {
            bool twice = false;
            at = index.Find(row.path, &twice);
            if (twice) return false;
            if (at == 0) return Vanished(std::move(row));
            index.Match(at);
        }
        if (at != 0) figures.Add(DirTab.rows[at], EarlierFigures{row.bytes, row.ownBytes});
        return true;
    }

    // A vanished directory's subtree holds the vanished ones below it: each counted once.
    void CountVanishedBytes() {
        result.vanishedBytes = 0;
        for (const EarlierRow& row : result.vanished) {
            size_t slash = row.path.find_last_of('\\');
            const std::string parent = slash == std::string::npos ? std::string() : FoldedPath(row.path.substr(0, slash));
            bool inside = false;
            auto same = vanishedByPath.equal_range(HashOf(parent));
            for (auto it = same.first; it != same.second && !inside; ++it)
                inside = FoldedPath(result.vanished[it->second].path) == parent;
            if (!inside) result.vanishedBytes += row.bytes;
        }
    }

    // False when the tables hold no scan to compare.
    bool Start() {
        if (DirTab.count == 0 || !CsvRootPath(&root)) return false;
        figures.Reserve(DirTab.count);
        index.Build();
        return true;
    }

    bool Finish(Comparison* out) {
        CountVanishedBytes();
        vanishedByPath.clear();
        if (InstallEarlierFigures(&DirTab, std::move(figures)) != 0) return false;
        *out = std::move(result);
        return true;
    }
};

bool TakeHeading(void* context, const std::string& time, const std::string& root) {
    return static_cast<Builder*>(context)->Heading(time, root);
}

bool TakeRow(void* context, EarlierRow& row) { return static_cast<Builder*>(context)->Row(row); }

}  // namespace

EarlierError CompareWithEarlierCsv(const ByteSource& source, Comparison* out) {
    try {
        Builder builder;
        if (!builder.Start()) return EarlierError{EarlierOtherRoot, 1, 0};
        EarlierError error = ReadEarlierRows(source, EarlierRowSink{&builder, TakeHeading, TakeRow});
        if (error.problem != EarlierRead) return error;
        if (!builder.Finish(out)) return EarlierError{EarlierNoMemory, 0, 0};
        return error;
    } catch (const std::bad_alloc&) {
        return EarlierError{EarlierNoMemory, 0, 0};
    }
}

bool CompareWithEarlierScan(EarlierScan&& earlier, Comparison* out) {
    try {
        Builder builder;
        builder.checkRoot = false;
        if (!builder.Start()) return false;
        builder.Heading(earlier.time, earlier.root);
        for (EarlierRow& row : earlier.rows) builder.Row(row);
        earlier = EarlierScan();
        return builder.Finish(out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void EndComparison(Comparison* c) {
    ReleaseEarlierFigures(&DirTab);
    *c = Comparison();
}

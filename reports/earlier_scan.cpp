/*
 * Reads a scan's CSV back, checks it record by record and hands each row to a sink. ReadRows
 * drives this: CsvStream yields the records, ReadHeading checks the first, the column names of the
 * second fix where each figure stands, and ReadRow turns the others into an EarlierRow.
 * ReadEarlierScan is one user of it, with HoldHeading and HoldRow as the sink that fills an
 * EarlierScan. FindEarlierRow serves HoldRow as the test for duplicates during the reading and
 * looks rows up afterwards.
 */
#include "reports/earlier_scan.h"
#include "engine/path932.h"
#include "reports/csv_report.h"
#include <cstring>
#include <functional>
#include <new>

namespace {

const char RemovedState[] = "removed";

// Growth is the signed difference of two sizes: a size past this compares with none.
const uint64_t MostBytes = INT64_MAX;
const uint64_t DeepestDepth = 1000;

// Digits only: a sign, a space or an empty text fails, and *value is then left alone. The caller's
// most must be at least 9, or most - digit would wrap.
bool ParseNumber(const std::string& text, uint64_t most, uint64_t* value) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Asks whether v * 10 + digit would pass most without computing it, so nothing overflows.
        // With most 1000 and v 100, digit 0 passes (100 is not above 1000 / 10), while digit 1
        // fails (100 is above 999 / 10 = 99).
        if (v > (most - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

int Column(const std::vector<std::string>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Gives back the constant itself, since the kind of a row is compared by address from here on.
const char* KindOf(const std::string& field) {
    for (const char* kind : {CsvKindDirectory, CsvKindRootFiles, CsvKindTotal})
        if (field == kind) return kind;
    return nullptr;
}

// Where the columns the comparison reads stand; -1 for one the CSV lacks.
struct Columns {
    // ReadRows fills these by position, so a change of order here must be made there too.
    int kind, path, depth, bytes, ownBytes, state;
};

// Null when the CSV lacks the column and also when this record is too short to reach it.
const std::string* Field(const std::vector<std::string>& record, int column) {
    return column >= 0 && static_cast<size_t>(column) < record.size() ? &record[static_cast<size_t>(column)] : nullptr;
}

// A row as the writers make it: a kind, a path, numbers where numbers belong (the
// total's own figures are left empty).
bool ReadRow(const std::vector<std::string>& record, const Columns& c, EarlierRow* row) {
    const std::string *kind = Field(record, c.kind), *path = Field(record, c.path), *bytes = Field(record, c.bytes);
    if (!kind || !path || !bytes || !(row->kind = KindOf(*kind)) || path->empty() ||
        !ParseNumber(*bytes, MostBytes, &row->bytes))
        return false;
    uint64_t value = 0;
    // The caller's row is used again for the next record, so whatever a missing column leaves
    // unset must be given a value here, or the last row's would stay.
    row->depth = 0;
    if (c.depth >= 0) {
        const std::string* depth = Field(record, c.depth);
        if (!depth || !ParseNumber(*depth, DeepestDepth, &value)) return false;
        row->depth = static_cast<int32_t>(value);
    }
    // Stands when there is no "Own bytes" column or the total leaves that field empty.
    row->ownBytes = row->bytes;
    if (c.ownBytes >= 0) {
        const std::string* own = Field(record, c.ownBytes);
        // Only the total may leave its own bytes out; a figure that is there is checked for it as
        // well.
        bool left = row->kind == CsvKindTotal && (!own || own->empty());
        if (!left && (!own || !ParseNumber(*own, MostBytes, &row->ownBytes))) return false;
    }
    row->path.assign(*path);
    return true;
}

EarlierError At(EarlierProblem problem, size_t line) { return EarlierError{problem, line, 0}; }

EarlierError StreamProblem(const CsvStream& csv) {
    switch (csv.problem()) {
    case CsvFine: break;
    case CsvCannotRead: return EarlierError{EarlierCannotRead, csv.line(), csv.systemError()};
    case CsvNotText: return At(EarlierNotText, csv.line());
    case CsvBadQuote:
    case CsvTooLong: return At(EarlierBadRow, csv.line());
    }
    return EarlierError{};
}

// Takes a path already folded. Different paths can share a hash, so a match still needs the paths
// compared.
size_t PathHash(const std::string& folded) { return std::hash<std::string>()(folded); }

// The first line, "Scanned,<time>,<root>"; EarlierRead, or the problem.
EarlierError ReadHeading(CsvStream& csv, std::vector<std::string>* record) {
    size_t line = 0;
    // Next returns false both at the end and on a problem; an empty source has no problem and so
    // counts as no scan CSV.
    if (!csv.Next(record, &line)) return csv.problem() ? StreamProblem(csv) : At(EarlierNotScanCsv, csv.line());
    if (record->size() < 3 || (*record)[0] != CsvScanMark || (*record)[2].empty()) return At(EarlierNotScanCsv, line);
    return EarlierError{};
}

EarlierError ReadRows(CsvStream& csv, const EarlierRowSink& sink) {
    std::vector<std::string> record;
    size_t line = 0;
    EarlierError heading = ReadHeading(csv, &record);
    if (heading.problem != EarlierRead) return heading;
    // The record is read into again by the next call of Next, so a sink must copy the time and
    // root if it needs them later.
    if (!sink.Heading(sink.context, record[1], record[2])) return At(EarlierOtherRoot, 1);
    if (!csv.Next(&record, &line)) return csv.problem() ? StreamProblem(csv) : At(EarlierNotScanCsv, csv.line());
    const Columns c = {Column(record, "Kind"),      Column(record, "Path"),      Column(record, "Depth"),
                       Column(record, "Bytes"),     Column(record, "Own bytes"), Column(record, "State")};
    // Depth, own bytes and state may be missing; without these three no row can be read.
    if (c.kind < 0 || c.path < 0 || c.bytes < 0) return At(EarlierNotScanCsv, line);
    bool rootFiles = false, total = false;
    EarlierRow row;
    while (csv.Next(&record, &line)) {
        // Comes before removed rows are passed over, so even one of those after the total is
        // refused, as is a second total.
        if (total) return At(EarlierRowAfterTotal, line);
        // A growth listing's vanished directory is no part of the scan it stands for.
        const std::string* state = Field(record, c.state);
        if (state && *state == RemovedState) continue;
        if (!ReadRow(record, c, &row)) return At(EarlierBadRow, line);
        if (row.kind == CsvKindRootFiles) {
            if (rootFiles) return At(EarlierPathTwice, line);
            rootFiles = true;
        }
        total = row.kind == CsvKindTotal;
        if (!sink.Row(sink.context, row)) return At(EarlierPathTwice, line);
    }
    // Asked before the total, or a source that failed halfway would be told as a CSV cut short.
    if (csv.problem() != CsvFine) return StreamProblem(csv);
    if (!total) return At(EarlierNoTotal, csv.line());
    // Every writer ends the total's line: without its line end it may have been cut in
    // its figures.
    if (!csv.RecordEnded()) return At(EarlierNoTotal, line);
    return EarlierError{};
}

bool HoldHeading(void* context, const std::string& time, const std::string& root) {
    EarlierScan* out = static_cast<EarlierScan*>(context);
    out->time = time;
    out->root = root;
    return true;
}

// Keeps row as the next of the scan; false when it has the directory already.
bool HoldRow(void* context, EarlierRow& row) {
    EarlierScan* out = static_cast<EarlierScan*>(context);
    const int64_t index = static_cast<int64_t>(out->rows.size());
    if (row.kind == CsvKindDirectory) {
        // Found without regard to ASCII case: after C:\Data, a row for C:\DATA is refused.
        if (FindEarlierRow(*out, row.kind, row.path)) return false;
        // The index is the place the row takes below, and the path has to be hashed before the
        // move empties it.
        out->byPath.emplace(PathHash(FoldedPath(row.path)), static_cast<uint32_t>(index));
    } else if (row.kind == CsvKindRootFiles) {
        out->rootFiles = index;
    } else {
        out->total = index;
    }
    out->rows.push_back(std::move(row));
    return true;
}

}  // namespace

EarlierError ReadEarlierRows(const ByteSource& source, const EarlierRowSink& sink) {
    try {
        CsvStream csv(source);
        return ReadRows(csv, sink);
    } catch (const std::bad_alloc&) {
        // Memory that runs out inside the sink's functions ends here too, as long as they let the
        // exception through.
        return EarlierError{EarlierNoMemory, 0, 0};
    }
}

EarlierError ReadEarlierScan(const ByteSource& source, EarlierScan* out) {
    EarlierError result;
    try {
        *out = EarlierScan();
        result = ReadEarlierRows(source, EarlierRowSink{out, HoldHeading, HoldRow});
    } catch (const std::bad_alloc&) {
        result = EarlierError{EarlierNoMemory, 0, 0};
    }
    // Rows held before the problem came up are dropped, so a partial scan is not mistaken for a
    // whole one.
    if (result.problem != EarlierRead) *out = EarlierScan();
    return result;
}

bool ReadEarlierHeading(const ByteSource& source, std::string* time, std::string* root) {
    try {
        // The stream reads by the block, so the source is left well past the first line: to read
        // the rows, start it again from its beginning.
        CsvStream csv(source);
        std::vector<std::string> record;
        if (ReadHeading(csv, &record).problem != EarlierRead) return false;
        *time = record[1];
        *root = record[2];
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

const char* EarlierProblemText(EarlierProblem problem) {
    switch (problem) {
    case EarlierRead: return "";
    case EarlierCannotRead: return "以前の CSV を読めません";
    case EarlierNoMemory: return "メモリ確保エラーです";
    case EarlierNotText: return "UTF-8 のテキストではありません";
    case EarlierNotScanCsv: return "調査結果の CSV ではありません";
    case EarlierBadRow: return "CSV の行が読めません";
    case EarlierRowAfterTotal: return "TOTAL の行の後にも行があります";
    case EarlierNoTotal: return "TOTAL の行がありません (途中で切れています)";
    case EarlierPathTwice: return "同じディレクトリが二度あります";
    case EarlierOtherRoot: return "以前の CSV は別のディレクトリの調査結果です";
    case EarlierTooLarge: return "以前の CSV が大きすぎます";
    }
    return "";
}

std::string FoldedPath(const std::string& utf8) {
    std::string folded = utf8;
    // The rule of the code page's texts holds byte for byte: no byte of a UTF-8 sequence is a letter.
    for (char& c : folded) c = static_cast<char>(FoldAscii932(c));
    return folded;
}

bool SameScanRoot(const EarlierScan& earlier, const std::string& root) {
    // The whole text counts, so a closing backslash on one side alone makes the roots differ.
    return FoldedPath(root) == FoldedPath(earlier.root);
}

const EarlierRow* FindEarlierRow(const EarlierScan& earlier, const char* kind, const std::string& path) {
    // Kinds are compared by their text here, so the caller's need not be the constants. For the
    // total and the root's files the path is not looked at.
    if (std::strcmp(kind, CsvKindDirectory) != 0) {
        int64_t index = std::strcmp(kind, CsvKindTotal) == 0 ? earlier.total : earlier.rootFiles;
        return index >= 0 ? &earlier.rows[static_cast<size_t>(index)] : nullptr;
    }
    const std::string folded = FoldedPath(path);
    auto found = earlier.byPath.equal_range(PathHash(folded));
    // The pointer returned leads into earlier.rows and holds only until that vector changes.
    for (auto it = found.first; it != found.second; ++it)
        if (FoldedPath(earlier.rows[it->second].path) == folded) return &earlier.rows[it->second];
    return nullptr;
}

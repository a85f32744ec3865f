/*
 * Compares the scan in DirTab with an earlier one read back from its CSV, and writes the
 * differences as CSV or as a full-path listing. ReadEarlierScan turns the text into an EarlierScan
 * by way of ParseCsvRecords; ListGrowth then pairs its rows with the table's rows by kind and
 * path, and the two writers print the resulting list. A GrowthRow holds a table index and a
 * pointer into the EarlierScan rather than copies, so both the table and the earlier scan must
 * stay as they are until the writing is done.
 */
#include "reports/growth.h"
#include "engine/file_system.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/csv_report.h"
#include "reports/report_text.h"
#include "reports/utf8.h"
#include "settings/settings.h"
#include "view/format.h"
#include "view/row_text.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

const char ByteOrderMark[] = "\xEF\xBB\xBF";
// Both words go into the State column, and ReadEarlierScan looks for this one there: with another
// spelling, removed rows of listings already saved would be read as existing directories.
const char RemovedState[] = "removed";
const char NewState[] = "new";

// Where one record's field ends: the index of the comma, line end or end of text.
// Returns false for a quote left open or text after a closing quote.
bool ReadField(const std::string& text, size_t* at, std::string* field, size_t* lines) {
    field->clear();
    size_t i = *at;
    // A field is quoted when its first character is a quote; a quote further on in a plain field
    // is ordinary text.
    if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
            if (i >= text.size()) return false;
            char c = text[i++];
            if (c == '"') {
                // A doubled quote stands for one and the field goes on: "a""b" is read as a"b. A
                // single quote ends the field.
                if (i < text.size() && text[i] == '"') {
                    field->push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            // A quoted field may span lines, and these are counted so that the line numbers of
            // later records stay right.
            if (c == '\n') ++*lines;
            field->push_back(c);
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') return false;
    } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') field->push_back(text[i++]);
    }
    *at = i;
    return true;
}

bool ParseNumber(const std::string& text, uint64_t* value) {
    // The largest 64-bit value has 20 digits, so longer text is refused outright, even when it is
    // padded with zeros.
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since the product could wrap unnoticed. With v at
        // 1844674407370955161 a final 5 still fits and gives the largest value, while a final 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

// Folds ASCII letters alone. The bytes of other UTF-8 characters lie outside A to Z, so they stay
// intact and the length does not change; names differing in the case of other letters remain
// different.
std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return folded;
}

// The match is exact, case included, and the first of several equal names wins.
int Column(const std::vector<std::string>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// A directory's key: its kind, and its path for an ordinary directory (the "\." and
// total rows are named by the root, which both scans share).
std::string Key(const std::string& kind, const std::string& path) {
    // The line break keeps kind and path apart within the key. Folding the path lets C:\Work and
    // c:\work meet as one directory.
    return kind == CsvKindDirectory ? kind + "\n" + Folded(path) : kind;
}

uint64_t CurrentBytes(uint32_t row, bool own) {
    const DirRecord& record = DirTab.rows[row];
    return own ? record.sizeOwn : record.sizeTree;
}

uint64_t EarlierBytes(const EarlierRow& row, bool own) {
    // A total row has no own figures in the CSV, so its tree size is used in either mode, as
    // ListGrowth does for the current total.
    return own && row.kind != CsvKindTotal ? row.ownBytes : row.bytes;
}

// The change cell of the full-path listing: sign and size in the current unit.
std::string ChangeCell(const GrowthRow& row) {
    if (row.state == GrowthNew) return NewState;
    if (row.state == GrowthRemoved) return RemovedState;
    // The negation is done unsigned, because the most negative int64_t has no positive
    // counterpart.
    uint64_t magnitude = row.change < 0 ? 0 - static_cast<uint64_t>(row.change) : static_cast<uint64_t>(row.change);
    char cell[FormatBufferSize];
    FormatSizeCell(magnitude, Settings.DspByte, cell);
    std::string text = row.change > 0 ? "+" : row.change < 0 ? "-" : "";
    return text + cell;
}

std::string PadLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The earlier path in code page 932 as the full-path report shows paths: below the
// root, the scan's own text of the root and the rest converted.
std::string EarlierPathText(const std::string& path, const std::string& root) {
    std::string text = ScanRoot;
    std::string rest = path;
    if (!root.empty() && Folded(path.substr(0, root.size())) == Folded(root) && path.size() > root.size() &&
        (path[root.size()] == '\\' || root.back() == '\\')) {
        rest = path.substr(root.size() + (path[root.size()] == '\\' ? 1 : 0));
    } else {
        text.clear();
    }
    TrueText wide;
    char part[PathBufferSize * 2];
    bool lossy = false;
    // A path that cannot be converted is shown as a question mark, so that one name does not stop
    // the listing.
    if (!TrueOfUtf8(rest, &wide) || !Fs->ToText(wide.data(), wide.size(), part, sizeof part, &lossy)) return "?";
    text += part;
    return FullPathReportPath(text.c_str());
}

}  // namespace

bool ParseCsvRecords(const std::string& text, std::vector<std::vector<std::string>>* records, size_t* line) {
    records->clear();
    size_t at = text.compare(0, 3, ByteOrderMark) == 0 ? 3 : 0;
    // Counts lines of the text, while the caller's line is set to where each record starts; a
    // failure in ReadField is thus reported at the beginning of its record.
    size_t lines = 1;
    *line = 1;
    std::string field;
    while (at < text.size()) {
        std::vector<std::string> record;
        *line = lines;
        for (;;) {
            if (!ReadField(text, &at, &field, &lines)) return false;
            record.push_back(field);
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        // CR LF, a lone LF and a lone CR each end a record.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        ++lines;
        // A blank line parses as one empty field and is dropped.
        if (record.size() == 1 && record[0].empty()) continue;
        records->push_back(std::move(record));
    }
    return true;
}

EarlierProblem ReadEarlierScan(const std::string& text, EarlierScan* out, size_t* line) {
    *out = EarlierScan();
    *line = 0;
    std::vector<std::vector<std::string>> records;
    if (!ParseCsvRecords(text, &records, line)) return EarlierBadRow;
    *line = 0;
    // The first record must hold the mark, the time and a root that is not empty; the second holds
    // the column names.
    if (records.size() < 2 || records[0].size() < 3 || records[0][0] != CsvScanMark || records[0][2].empty())
        return EarlierNotScanCsv;
    out->time = records[0][1];
    out->root = records[0][2];
    const std::vector<std::string>& names = records[1];
    // Columns are found by name, so their order is free and a growth listing can serve as the
    // earlier scan too. Kind, Path and Bytes are required; the others may be absent.
    const int kind = Column(names, "Kind"), path = Column(names, "Path"), bytes = Column(names, "Bytes");
    const int depth = Column(names, "Depth"), ownBytes = Column(names, "Own bytes"), state = Column(names, "State");
    if (kind < 0 || path < 0 || bytes < 0) return EarlierNotScanCsv;
    for (size_t r = 2; r < records.size(); ++r) {
        const std::vector<std::string>& record = records[r];
        // Gives null for an absent column and for a record too short to reach it, so each use
        // below tests the pointer first.
        auto field = [&](int column) -> const std::string* {
            return column >= 0 && static_cast<size_t>(column) < record.size() ? &record[column] : nullptr;
        };
        // A removed row in a growth listing describes a directory that was already gone at that
        // scan, and its Bytes field is empty, which would otherwise count as a bad row.
        if (field(state) && *field(state) == RemovedState) continue;
        EarlierRow row = {};
        uint64_t value = 0;
        if (!field(kind) || !field(path) || !field(bytes) || field(kind)->empty() || field(path)->empty() ||
            !ParseNumber(*field(bytes), &row.bytes)) {
            *line = r + 1;
            return EarlierBadRow;
        }
        row.kind = *field(kind);
        row.path = *field(path);
        // Falls back to the tree size when the own size is absent or unreadable, as in the total
        // row, where it is left empty.
        row.ownBytes = field(ownBytes) && ParseNumber(*field(ownBytes), &value) ? value : row.bytes;
        // Depth is not needed for the comparison, so an unreadable value or one of 1000 and more
        // becomes 0 instead of failing the row.
        row.depth = field(depth) && ParseNumber(*field(depth), &value) && value < 1000 ? static_cast<int32_t>(value) : 0;
        out->rows.push_back(row);
    }
    return EarlierRead;
}

const char* EarlierProblemText(EarlierProblem problem) {
    switch (problem) {
    case EarlierRead: return "";
    case EarlierNotScanCsv: return "調査結果の CSV ではありません";
    case EarlierBadRow: return "CSV の行が読めません";
    }
    return "";
}

bool SameScanRoot(const EarlierScan& earlier, const std::string& root) {
    return Folded(root) == Folded(earlier.root);
}

bool ListGrowth(const EarlierScan& earlier, bool own, std::vector<GrowthRow>* out) {
    out->clear();
    std::unordered_map<std::string, size_t> byKey;
    // For a repeated key emplace keeps the first row.
    for (size_t i = 0; i < earlier.rows.size(); ++i)
        byKey.emplace(Key(earlier.rows[i].kind, earlier.rows[i].path), i);
    std::vector<bool> matched(earlier.rows.size(), false);
    // Row 0 means that no total was found, since the loop below starts at 1.
    GrowthRow total = {0, nullptr, 0, GrowthNew};
    std::string path;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const char* kind = CsvRowKind(i);
        if (kind == nullptr) continue;
        if (!CsvRowPath(i, &path)) return false;
        // Starts out as new, with its whole size as the change; a match below replaces both.
        GrowthRow row = {i, nullptr, static_cast<int64_t>(CurrentBytes(i, own && kind != CsvKindTotal)), GrowthNew};
        auto found = byKey.find(Key(kind, path));
        // An earlier row is used once. If two current paths fold to the same key, the second one
        // stays new.
        if (found != byKey.end() && !matched[found->second]) {
            matched[found->second] = true;
            row.earlier = &earlier.rows[found->second];
            // The unsigned difference may wrap, and the cast turns it back into a signed one: 100
            // now against 300 earlier gives -200.
            row.change = static_cast<int64_t>(CurrentBytes(i, own && kind != CsvKindTotal) -
                                              EarlierBytes(*row.earlier, own));
            row.state = GrowthKept;
        }
        if (kind == CsvKindTotal)
            total = row;
        else
            out->push_back(row);
    }
    for (size_t i = 0; i < earlier.rows.size(); ++i) {
        // What is left unmatched was removed, but this is reported for ordinary directories alone,
        // not for the root's own files or the total.
        if (matched[i] || earlier.rows[i].kind != CsvKindDirectory) continue;
        out->push_back(GrowthRow{0, &earlier.rows[i], -static_cast<int64_t>(EarlierBytes(earlier.rows[i], own)),
                                 GrowthRemoved});
    }
    // Largest growth first, largest loss last. The sort is stable, so equal changes keep table
    // order, with removed directories after current ones.
    std::stable_sort(out->begin(), out->end(),
                     [](const GrowthRow& a, const GrowthRow& b) { return a.change > b.change; });
    // Added after the sort, so that the total closes the list whatever its change is.
    if (total.row != 0) out->push_back(total);
    return true;
}

int WriteGrowthCsv(const TextSink& sink, const char* scanTime, const std::vector<GrowthRow>& rows) {
    SinkWriter writer = {&sink, std::string(), false};
    std::string root;
    if (!CsvRootPath(&root)) return -1;
    PutCsvHeading(&writer, scanTime, root, true);
    std::string line;
    for (const GrowthRow& row : rows) {
        line.clear();
        if (row.state == GrowthRemoved) {
            AppendCsvField(&line, row.earlier->kind);
            line.push_back(',');
            AppendCsvField(&line, row.earlier->path);
            // After kind, path and depth, eight empty fields stand for the figures a removed
            // directory no longer has; this makes up the eleven columns AppendCsvRowFields fills
            // for other rows.
            line += "," + std::to_string(row.earlier->depth) + ",,,,,,,,";
        } else if (!AppendCsvRowFields(&line, row.row)) {
            return -1;
        }
        line.push_back(',');
        if (row.earlier != nullptr) line += std::to_string(row.earlier->bytes);
        line += "," + std::to_string(row.change) + ",";
        // A directory found in both scans leaves the State field empty.
        if (row.state == GrowthNew) line += NewState;
        if (row.state == GrowthRemoved) line += RemovedState;
        line += "\r\n";
        SinkPut(&writer, line);
    }
    return SinkFlush(&writer) ? 0 : -1;
}

int WriteGrowthPathReport(const TextSink& sink, const std::vector<GrowthRow>& rows, const EarlierScan& earlier,
                          bool own) {
    SinkWriter writer = {&sink, std::string(), false};
    const size_t ChangeWidth = 13;
    if (Settings.CutPathCopy == 0) SinkPut(&writer, std::string("[Seach Directory] ") + ScanRoot + "\r\n\n");
    SinkPut(&writer, PadLeft("Change", ChangeWidth) + "     " + DirHeaderNumbers + " " + DirHeaderName + "\r\n");
    char line[RowLineSize];
    for (const GrowthRow& row : rows) {
        std::string text = PadLeft(ChangeCell(row), ChangeWidth) + " ";
        // A removed row has no table index (its row is 0), so its text must come from the earlier
        // scan and not from DirTab.
        if (row.state == GrowthRemoved) {
            char size[FormatBufferSize];
            FormatSizeCell(EarlierBytes(*row.earlier, own), Settings.DspByte, size);
            // The size where the size column is, the other columns left blank.
            text += PadLeft(size, 13) + std::string(30, ' ') + "  " + EarlierPathText(row.earlier->path, earlier.root);
        } else {
            // BuildRowLine is passed an index one below the DirTab row.
            BuildRowLine(line, static_cast<int32_t>(row.row - 1), true);
            text += line;
            text += "  ";
            text += row.row == DirTab.count ? "TOTAL" : FullPathReportPath(DirTab.rows[row.row].name);
        }
        SinkPut(&writer, text + "\r\n");
    }
    return SinkFlush(&writer) ? 0 : -1;
}

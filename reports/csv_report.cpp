/*
 * Turns the rows of DirTab into CSV text and passes it line by line to a SinkWriter. Both writers
 * go through WriteRows, which gets the root's path, puts the two heading lines, then asks rowAt
 * for one table row after another and formats it with AppendCsvRowFields. Row 0 supplies the
 * root's path; rows 1 to DirTab.count are the ones listed. Paths pass through static buffers, so
 * these functions must not run on two threads at once.
 */
#include "reports/csv_report.h"
#include "engine/file_system.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "reports/utf8.h"
#include <cstring>
#include <new>
#include <vector>

// Kinds are told apart by address further on, so code that yields a kind must return one of these
// arrays, not a copy of the text.
const char CsvKindDirectory[] = "dir";
const char CsvKindRootFiles[] = ".";
const char CsvKindTotal[] = "TOTAL";
const char CsvScanMark[] = "Scanned";

// The order has to match the fields AppendCsvRowFields writes. ReadRows in
// reports/earlier_scan.cpp finds its columns by these names, so a renamed one is no longer found
// there. The null ends the list.
const char* const CsvColumns[] = {"Kind",      "Path",  "Depth",     "Bytes",     "Gap",
                                  "Files",     "Subdirectories",     "Own bytes", "Own gap",
                                  "Own files", "Own subdirectories", nullptr};
const char* const CsvGrowthColumns[] = {"Earlier bytes", "Change", "State", nullptr};

namespace {

const char ByteOrderMark[] = "\xEF\xBB\xBF";

bool Utf8OfRow(const DirRecord& row, std::string* utf8) {
    // Read into again at every call: one is made for every row a CSV lists.
    static TrueText path;
    if (!TruePathOfRow(&DirTab, &row, &path)) return false;
    utf8->clear();
    AppendUtf8(path, utf8);
    return true;
}

void AppendNumber(std::string* line, uint64_t value) {
    line->push_back(',');
    *line += std::to_string(value);
}

void PutColumnNames(std::string* line, const char* const* names) {
    for (const char* const* name = names; *name != nullptr; ++name) {
        // A line already begun gets a comma first, which lets the growth names follow CsvColumns
        // on one line.
        if (!line->empty()) line->push_back(',');
        AppendCsvField(line, *name);
    }
}

}  // namespace

const char* CsvRowKind(uint32_t row) {
    const DirRecord& record = DirTab.rows[row];
    if (row == DirTab.count && std::strcmp(record.name, "\\TOTAL") == 0) return CsvKindTotal;
    if (std::strcmp(record.name, "\\.") == 0) return CsvKindRootFiles;
    if (record.depth == 0) return nullptr;
    return CsvKindDirectory;
}

bool CsvRootPath(std::string* utf8) { return Utf8OfRow(DirTab.rows[0], utf8); }

bool CsvRowPath(uint32_t row, std::string* utf8) {
    if (CsvRowKind(row) != CsvKindDirectory) return CsvRootPath(utf8);
    return Utf8OfRow(DirTab.rows[row], utf8);
}

void AppendCsvField(std::string* line, const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        *line += field;
        return;
    }
    line->push_back('"');
    for (char c : field) {
        // A quote inside is doubled: a"b goes out as "a""b".
        if (c == '"') line->push_back('"');
        line->push_back(c);
    }
    line->push_back('"');
}

void PutCsvHeading(SinkWriter* writer, const char* scanTime, const std::string& root, bool growth) {
    std::string line = ByteOrderMark;
    AppendCsvField(&line, CsvScanMark);
    line.push_back(',');
    AppendCsvField(&line, scanTime);
    line.push_back(',');
    AppendCsvField(&line, root);
    line += "\r\n";
    SinkPut(writer, line);
    line.clear();
    PutColumnNames(&line, CsvColumns);
    if (growth) PutColumnNames(&line, CsvGrowthColumns);
    line += "\r\n";
    SinkPut(writer, line);
}

bool AppendCsvRowFields(std::string* line, uint32_t row) {
    const char* kind = CsvRowKind(row);
    static std::string path;   // read into again for every row
    // Tested before anything is appended, so on false the line is as it was.
    if (kind == nullptr || !CsvRowPath(row, &path)) return false;
    const DirRecord& record = DirTab.rows[row];
    AppendCsvField(line, kind);
    line->push_back(',');
    AppendCsvField(line, path);
    line->push_back(',');
    *line += std::to_string(kind == CsvKindDirectory ? record.depth : 0);
    AppendNumber(line, record.sizeTree);
    AppendNumber(line, record.gapTree);
    AppendNumber(line, record.filesTree);
    AppendNumber(line, record.subdirsTree);
    // Seven fields stand in the line by now; the total's four commas add four empty ones, which
    // makes the eleven of CsvColumns.
    if (kind == CsvKindTotal) {
        // The total's own figures would count the whole tree a second time in a column sum.
        *line += ",,,,";
        return true;
    }
    AppendNumber(line, record.sizeOwn);
    AppendNumber(line, record.gapOwn);
    AppendNumber(line, record.filesOwn);
    AppendNumber(line, record.subdirsOwn);
    return true;
}

namespace {

// rowAt(k) is the table index of the k-th row of the CSV, for k from 0 to count - 1.
template <typename RowAt>
int WriteRows(const TextSink& sink, const char* scanTime, RowAt rowAt) {
    SinkWriter writer = {&sink, std::string(), false};
    std::string root;
    if (!CsvRootPath(&root)) return -1;
    PutCsvHeading(&writer, scanTime, root, false);
    std::string line;
    for (uint32_t k = 0; k < DirTab.count; ++k) {
        const uint32_t i = rowAt(k);
        if (CsvRowKind(i) == nullptr) continue;
        line.clear();
        if (!AppendCsvRowFields(&line, i)) return -1;
        line += "\r\n";
        SinkPut(&writer, line);
    }
    // The loop does not look at how single puts went: a sink's failure is told here.
    return SinkFlush(&writer) ? 0 : -1;
}

}  // namespace

int WriteScanCsv(const TextSink& sink, const char* scanTime) {
    return WriteRows(sink, scanTime, [](uint32_t k) { return k + 1; });
}

int WriteScanCsvInPathOrder(const TextSink& sink, const char* scanTime) {
    // Rows 1 to count - 1 are sorted; the total stays last.
    const uint32_t sorted = DirTab.count > 0 ? DirTab.count - 1 : 0;
    std::vector<uint32_t> order;
    try {
        order.resize(sorted);
    } catch (const std::bad_alloc&) {
        // Nothing has gone to the sink yet, so the CSV in table order starts afresh.
        return WriteScanCsv(sink, scanTime);
    }
    if (!DirRowOrder(PathOrder, DirTab.rows + 1, sorted, order.data())) return WriteScanCsv(sink, scanTime);
    // DirRowOrder was given the rows from row 1 on, so its indexes are one below the table's. With
    // count 4 and order {2, 0, 1} the rows come as 3, 1, 2, and k = 3 gives row 4, the last.
    return WriteRows(sink, scanTime, [&order, sorted](uint32_t k) { return k < sorted ? order[k] + 1 : k + 1; });
}

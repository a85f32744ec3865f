// What grew since an earlier scan: the earlier CSV read back, each directory's change
// in bytes, and the two listings of it (CSV with three more columns, and the full-path
// report with a change column), sorted by growth, largest first, the total last.
#pragma once
#include "reports/text_sink.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// RFC 4180 records of text (a byte-order mark skipped; CR LF or LF between records;
// empty lines left out). False for a quoted field left open or text after its closing
// quote; *line is then the line where the record began.
bool ParseCsvRecords(const std::string& text, std::vector<std::vector<std::string>>* records, size_t* line);

struct EarlierRow {
    std::string kind, path;   // as the CSV holds them (UTF-8)
    int32_t depth;
    uint64_t bytes, ownBytes;
};

struct EarlierScan {
    std::string time, root;
    std::vector<EarlierRow> rows;
};

enum EarlierProblem {
    EarlierRead,
    EarlierNotScanCsv,    // not a CSV of a scan: no first line with the time and root, or no columns
    EarlierBadRow,        // a row without its kind, path or a number
};

// Reads a CSV of a scan, as WriteScanCsv or WriteGrowthCsv wrote it; the rows that the
// growth listing marks removed are left out. *line: the line of a bad row.
EarlierProblem ReadEarlierScan(const std::string& text, EarlierScan* out, size_t* line);
const char* EarlierProblemText(EarlierProblem problem);

// True when the earlier scan's root is root (UTF-8, as CsvRootPath gives it), ASCII
// letters compared without case, as the file system does.
bool SameScanRoot(const EarlierScan& earlier, const std::string& root);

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

// The scan as CSV for spreadsheets (RFC 4180): UTF-8 with a byte-order mark, CR LF
// line ends, a first line with the scan's time and root, a line of column names, then
// one line per directory row of DirTab in table order. Paths are true names; sizes
// are plain integers.
#pragma once
#include "reports/text_sink.h"
#include <cstdint>
#include <string>

// The Kind column: an ordinary directory, the root's own files ("\."), the total row.
extern const char CsvKindDirectory[];
extern const char CsvKindRootFiles[];
extern const char CsvKindTotal[];

// Names of the columns, in order; the growth listing adds three.
extern const char* const CsvColumns[];
extern const char* const CsvGrowthColumns[];

// First field of the first line, which then holds the scan's time and root.
extern const char CsvScanMark[];

// The Kind of table row i, or null for the scan root's own row that a root without
// sub-directories keeps at depth 0 (the "\." row holds the same figures).
const char* CsvRowKind(uint32_t row);

// The scan root as the CSV names it: its true path as the scan was given it, without
// a closing backslash unless it is a drive's root.
bool CsvRootPath(std::string* utf8);
// The true path of table row i; the "\." and total rows are named by the root.
bool CsvRowPath(uint32_t row, std::string* utf8);

// Appends field to line, in double quotes (doubled inside) when it holds a comma,
// a quote, CR or LF.
void AppendCsvField(std::string* line, const std::string& field);

// The first two lines: the scan's time and root, and the column names (with the
// growth columns when growth is set).
void PutCsvHeading(SinkWriter* writer, const char* scanTime, const std::string& root, bool growth);

// The fields of row i for the columns of CsvColumns, each after a comma but the first;
// false when its path cannot be had.
bool AppendCsvRowFields(std::string* line, uint32_t row);

// The whole CSV of the scan, its rows in table order. Returns 0, or -1 when the sink
// failed or a path could not be had.
int WriteScanCsv(const TextSink& sink, const char* scanTime);
// The same in path order, as a path-ordered table gives it, without moving the rows
// (the window's list keeps its order); table order when the memory for it is not there.
int WriteScanCsvInPathOrder(const TextSink& sink, const char* scanTime);

// An earlier scan read back from its CSV, as WriteScanCsv or WriteGrowthCsv wrote it,
// for the growth listing: read as a stream and checked line by line, holding for each
// directory what the comparison needs and nothing else of the file.
#pragma once
#include "reports/csv_stream.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct EarlierRow {
    const char* kind;   // CsvKindDirectory, CsvKindRootFiles or CsvKindTotal
    std::string path;   // as the CSV holds it (UTF-8)
    int32_t depth;
    uint64_t bytes, ownBytes;
};

struct EarlierScan {
    std::string time, root;
    std::vector<EarlierRow> rows;   // in the CSV's order, the total row last; removed rows left out
    // The directory rows by a hash of their folded path (FindEarlierRow), and the
    // indexes of the "\." and total rows (-1 when missing).
    std::unordered_multimap<size_t, uint32_t> byPath;
    int64_t rootFiles = -1, total = -1;
};

enum EarlierProblem {
    EarlierRead,
    EarlierCannotRead,    // the source failed (systemError)
    EarlierNoMemory,
    EarlierNotText,       // bytes that are not UTF-8 text: another encoding, a NUL
    EarlierNotScanCsv,    // no first line with the time and root, or no column names
    EarlierBadRow,        // a row without its kind, path or a number; a quote left open
    EarlierRowAfterTotal,
    EarlierNoTotal,       // it ends before its TOTAL line: cut short, or the heading alone
    EarlierPathTwice,
    EarlierOtherRoot,     // the CSV of a scan of another directory
    EarlierTooLarge,      // larger than any scan the window keeps (reports/kept_scans.h)
};

struct EarlierError {
    EarlierProblem problem = EarlierRead;
    size_t line = 0;            // the file's line the problem is on
    uint32_t systemError = 0;   // of EarlierCannotRead
};

// What takes the rows of an earlier scan as they are read and checked: the whole scan
// held (ReadEarlierScan), or compared with the tables as it comes (reports/comparison.h).
struct EarlierRowSink {
    void* context;
    // The first line's time and root; false refuses the CSV as another root's.
    bool (*Heading)(void* context, const std::string& time, const std::string& root);
    // The next row, the total last; false when its directory came before (ASCII case
    // aside). The root's files and the total come once each: the reader sees to that.
    // The row is the reader's, read into again for the next: a sink that keeps it moves it.
    bool (*Row)(void* context, EarlierRow& row);
};

// Reads the CSV from source, checking it as it goes, and hands each row to sink. A
// problem stops the reading; what the sink took so far is then the caller's to drop.
EarlierError ReadEarlierRows(const ByteSource& source, const EarlierRowSink& sink);

// Reads the CSV from source into *out. On a problem *out holds nothing.
EarlierError ReadEarlierScan(const ByteSource& source, EarlierScan* out);

// The first line alone: the scan's time and root. False when the source holds no such line.
bool ReadEarlierHeading(const ByteSource& source, std::string* time, std::string* root);
const char* EarlierProblemText(EarlierProblem problem);

// The text with ASCII letters in lower case, as paths are compared: the file system
// holds the rest of a name's characters as they are.
std::string FoldedPath(const std::string& utf8);

// True when the earlier scan's root is root (UTF-8, as CsvRootPath gives it), ASCII
// letters compared without case.
bool SameScanRoot(const EarlierScan& earlier, const std::string& root);

// The earlier row of kind (one of the CSV's kinds) and path; null when there is none.
// The "\." and total rows are named by the root, which both scans share.
const EarlierRow* FindEarlierRow(const EarlierScan& earlier, const char* kind, const std::string& path);

// The kept scans on disk: the folder %APPDATA%\Kestrel\scans, each scan written to a work
// file and renamed once complete, the scans that may no longer be kept removed, and an
// earlier scan of a root found again by the root's true path in each file's first line.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include "reports/comparison.h"
#include <cstdint>
#include <string>

// The folder of the kept scans, ending in no backslash; with make, made where missing.
// Empty, with *error set, when there is none or it cannot be made.
TrueText KeptScansFolder(bool make, uint32_t* error);

// Keeps the scan of the tables (root and rows as CsvRootPath and the CSV give them; scanTime
// for its first line) as its root's newest, then removes what may no longer be kept
// (reports/kept_scans.h). Each failure is a line of the observer's error list and loses
// nothing else. Returns the kept file's full path, or empty when nothing was kept.
TrueText KeepScan(const RunObserver& observer, const std::string& scanTime);

// The newest kept scan whose first line names root (exact, as CsvRootPath gives it), other
// than the file except; empty when there is none. A file named for the root that cannot
// be opened is taken too: comparing with it says why it cannot be.
TrueText FindEarlierKeptScan(const std::string& root, const TrueText& except);

// How many scans are kept and how many bytes they take.
void MeasureKeptScans(uint32_t* files, uint64_t* bytes);

// The tables compared with the earlier CSV at path (CompareWithEarlierCsv), opened by its
// true path; a file that cannot be opened is EarlierCannotRead with the system's error.
EarlierError CompareWithEarlierFile(const TrueText& path, Comparison* out);

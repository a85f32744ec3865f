// The three clipboard reports of a scan, as code page 932 text with CR LF line ends.
// Each report is measured first and then written into memory of exactly that size,
// by the same code, so a large report is built without repeated copying.
#pragma once
#include <cstdint>

enum ReportKind {
    FullPathReport,   // every directory with its full (or relative) path; extension rows in Extension mode
    TreeReport,       // every directory as an indented tree; Directory mode only
    LevelReport,      // the directory rows of the listed level; extension rows in Extension mode
};

// The captions of the directory reports' header line.
extern const char DirHeaderNumbers[];   // " Size        Gap      Ratio   File  Dir"
extern const char DirHeaderName[];      // " DirName"

// A row's path as the full-path report shows it: relative to the scan root when the
// option asks for it (CutPathCopy 0); rows not below the root keep their path.
const char* FullPathReportPath(const char* path);

// True when the table of the current display mode holds a finished scan (its total row last).
// An absent, aborted or running scan gives false, and the reports then copy nothing (the tree
// report its header only).
bool HasFinishedScan();

// The sort request with which an all-directories report orders the directory table first.
int ReportSortRequest(ReportKind kind);

// Length in bytes of the report as the tables and settings stand, without the terminator;
// 0 when there is nothing to copy.
uint64_t MeasureReport(ReportKind kind);

// Writes the report and its terminator into dest, which holds size bytes. Returns 0, or -1
// when dest is too small or the tree's working memory cannot be had (dest then holds no report).
int WriteReport(ReportKind kind, char* dest, uint64_t size);

// What grew since the last scan, in the window: each complete scan kept (setting
// KeepScans), compared with an earlier kept scan of its root or a CSV the user picks,
// the 増減 column and its order, the comparison named in the status bar, and the
// full-path report with its change column.
#pragma once
#include <windows.h>
#include <string>

// The file dialog of the pick command; tests put a stand-in here.
extern BOOL(WINAPI* OpenFileDialog)(OPENFILENAMEW* dialog);

// A scan of CurrentPath starts: its time is noted for its CSV, and nothing is compared.
void NoteScanStart();

// A complete scan of path is in the tables: compared with the earlier scan of its root when
// the column is asked for, listed at its top level, kept when the option says so, and a
// message shown for an earlier file that could not be compared with.
void ListCompleteScan(const char* path);

// 40101: the 増減 column on or off.
void OnShowChange();
// 40102: another earlier scan to compare with, kept or written by kestrel-report.
void OnPickEarlier();

// A click on the 増減 header: the list by the change, largest growth first; again, the
// other way.
void SortByChange();
// The list leaves the order of the change for a key of the stored Sort.
void LeaveChangeOrder();
// In the order of the change, the direction commands turn it (re-sorting when the
// direction changes): true when the list is in that order.
bool TurnChangeOrder(bool descending);

// What the kept scans take, for the options dialog: "保存中のスキャン: 3 件 (12KB)".
void DescribeKeptScans(char* text, size_t size);

// The status bar's parts: the drive line, and beside it what the scan is compared with
// while the column is asked for. Again whenever the window is sized.
void ShowComparisonStatus();

// Whether the full-path report is the growth listing: the 増減 column shown.
bool GrowthReportShown();
// The growth listing of the full-path report, as kestrel-report /P /D gives it for the same
// tree, settings and earlier scan; the table must be in path order. False when memory or a
// path could not be had (said to the user).
bool GrowthReportText(std::string* text);

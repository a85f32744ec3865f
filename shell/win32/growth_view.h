// What grew since the last scan, in the window: each complete scan kept (setting
// KeepScans), compared with an earlier kept scan of its root or a CSV the user picks,
// the comparison named in the status bar, and the full-path report with its change
// column. The commands that change what is compared are in change_commands.h.
#pragma once
#include <windows.h>
#include "engine/true_name.h"
#include <string>

// A scan of CurrentPath starts: its time is noted for its CSV, and nothing is compared.
void NoteScanStart();

// A complete scan of path is in the tables: compared with the earlier scan of its root when
// the column is asked for, listed at its top level, kept when the option says so, and a
// message shown for an earlier file that could not be compared with.
void ListCompleteScan(const char* path);

// The comparison follows DspChange: ended when it is off, made with the earlier scan of the
// listed scan's root when it is on.
void FollowChangeSetting();
// The root of the listed scan as its CSV names it; false when no complete scan is listed.
bool ScanRootToCompare(std::string* root);
// The tables compared with file, an earlier scan of root the user picked, which then holds
// for the next scans of that root; false, the refusal said, when it cannot be compared with
// (the comparison that was stays).
bool ComparePicked(const TrueText& file, const std::string& root);

// What the kept scans take, for the options dialog: "保存中のスキャン: 3 件 (12KB)".
void DescribeKeptScans(char* text, size_t size);

// The status bar's parts: the drive line, and beside it what the scan is compared with
// while the column is asked for. Again whenever the window is sized.
void ShowComparisonStatus();
// The width of text in window's font, as the status bar's parts are measured.
int TextWidthIn(HWND window, const std::string& text);

// Whether the full-path report is the growth listing: the 増減 column shown.
bool GrowthReportShown();
// The growth listing of the full-path report, as kestrel-report /P /D gives it for the same
// tree, settings and earlier scan; the table must be in path order. False when memory or a
// path could not be had (said to the user).
bool GrowthReportText(std::string* text);

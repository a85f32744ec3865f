// The clipboard report commands: 40069 full paths, 40072 tree, 40070 current level.
#pragma once
#include <windows.h>
#include "reports/report_text.h"

void CopyFullPathReport(HWND mainWindow);   // 40069
void CopyTreeReport(HWND mainWindow);       // 40072
void CopyLevelReport(HWND mainWindow);      // 40070

// Builds the report as it stands and puts it on the clipboard as CF_TEXT, owned by window.
// The text is complete before the clipboard is opened, so it never holds half a report.
// Returns 0 when the clipboard holds the report or there was nothing to copy; -1 after a
// failure, which has been shown to the user.
int HandOverReport(HWND window, ReportKind kind);

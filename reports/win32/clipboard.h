// A clipboard report handed to the clipboard.
#pragma once
#include <windows.h>
#include "reports/report_text.h"
#include <string>

// Builds the report as it stands and puts it on the clipboard as CF_TEXT, owned by window.
// The text is complete before the clipboard is opened, so it never holds half a report.
// Returns 0 when the clipboard holds the report or there was nothing to copy; -1 after a
// failure, which has been shown to the user.
int HandOverReport(HWND window, ReportKind kind);

// Puts text (code page 932) as CF_TEXT and wide (UTF-16) as CF_UNICODETEXT on the
// clipboard, owned by window. False after a failure, which has been shown to the user.
bool HandOverTexts(HWND window, const std::string& text, const std::u16string& wide);
// The same for a report built beforehand (code page 932, CR LF): 0 or -1 as above.
int HandOverReportText(HWND window, const std::string& text);

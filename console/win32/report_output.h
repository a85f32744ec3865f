// Where kestrel-report writes: standard output, or a file through a temporary file
// beside it that takes the file's name only once the report is complete, so that a
// failed or stopped run never leaves half a report under that name.
#pragma once
#include "engine/file_system.h"
#include "reports/text_sink.h"
#include <windows.h>
#include <string>

struct ReportOutput {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring target;       // the full path of the file; empty for standard output
    bool console = false;      // standard output is a console: text is converted at the end
    unsigned codePage = 932;   // of the report's bytes, for a console
    std::string held;          // a console's text until the end
    DWORD error = 0;           // of the step that failed
    TextSink sink;
};

// False, with error set, when file (not empty) names no file in an existing directory.
bool ReportOutputPlace(const TrueText& file, DWORD* error);

// file empty: standard output. Creates the temporary file; false when it cannot be made,
// with out->error set.
bool OpenReportOutput(const TrueText& file, unsigned codePage, ReportOutput* out);

// Completes the output: the temporary file written out, renamed to the file and closed.
// False when any write or this failed; the temporary file is then gone and out->error set.
bool CommitReportOutput(ReportOutput* out);

// Removes the temporary file of an output that is not to be kept.
void DiscardReportOutput(ReportOutput* out);

// One run of kestrel-report: settings, the scan, the report, the exit code.
#pragma once
#include "engine/file_system.h"
#include <vector>

enum ReportExitCode {
    ExitDone = 0,
    ExitDoneWithErrors = 1,   // error-list lines were written to standard error
    ExitBadUsage = 2,
    ExitCannotScan = 3,
    ExitCannotWrite = 4,
};

// args: the command line after the program's name.
int RunKestrelReport(const std::vector<TrueText>& args);

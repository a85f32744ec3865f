// The command line of kestrel-report: which report, its options and the directory.
// Arguments arrive as true (UTF-16) texts, so that a directory or file whose name
// code page 932 lacks is still named exactly.
#pragma once
#include "engine/file_system.h"
#include <cstdint>
#include <vector>

enum ReportChoice {
    ChoosePaths,        // /P, the default
    ChooseTree,         // /T
    ChooseLevel,        // /L
    ChooseExtensions,   // /X
    ChooseCsv,          // /CSV
};

struct ReportArguments {
    ReportChoice choice = ChoosePaths;
    int unit = 0;             // a SizeUnit value; 0: the stored one
    int sort = -1;            // 0 to 5; -1: the stored one
    bool driveRatio = false;  // /A
    bool help = false;        // /? : the usage text, nothing else
    TrueText output;          // /O:FILE; empty: standard output
    TrueText earlier;         // /D:EARLIER.CSV; empty: no growth listing
    TrueText directory;
};

enum ArgumentProblem {
    NoProblem,
    UnknownSwitch,
    SecondReportKind,
    RepeatedSwitch,
    BadUnit,
    BadSortCode,
    MissingFileName,
    GrowthNeedsPathsOrCsv,
    MissingDirectory,
    SecondDirectory,
};

// Reads the arguments after the program's name. On a problem, *at is the index of the
// argument concerned (or -1) and out holds what was read before it.
ArgumentProblem ParseReportArguments(const std::vector<TrueText>& args, ReportArguments* out, int* at);

// The text of a problem (code page 932), shown with the argument concerned.
const char* ArgumentProblemText(ArgumentProblem problem);

// How to call the program, in code page 932 with CR LF line ends.
extern const char ReportUsage[];

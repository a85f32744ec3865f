// The entry point of kestrel-report.exe. The arguments are taken in their wide form,
// so that a directory whose name the code page lacks is still named exactly.
#include "console/win32/report_run.h"
#include "engine/win32/command_line.h"

int main() { return RunKestrelReport(CommandLineArguments()); }

// The entry point of kestrel-report.exe. The arguments are taken in their wide form,
// so that a directory whose name the code page lacks is still named exactly.
#include "console/win32/report_run.h"
#include <windows.h>
#include <shellapi.h>

int main() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<TrueText> args;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const wchar_t* arg = wide[i];
        args.emplace_back(arg, arg + wcslen(arg));
    }
    if (wide) LocalFree(wide);
    return RunKestrelReport(args);
}

/*
 * Splits the process's wide command line and copies everything after the program's name; a failed
 * split gives an empty list.
 */
#include "engine/win32/command_line.h"
#include <windows.h>
#include <shellapi.h>

std::vector<TrueText> CommandLineArguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<TrueText> args;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const wchar_t* arg = wide[i];
        args.emplace_back(arg, arg + wcslen(arg));
    }
    if (wide) LocalFree(wide);
    return args;
}

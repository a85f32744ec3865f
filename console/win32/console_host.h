// The platform's tables as kestrel-report fills them: the Win32 calls, no window, the
// scan's progress on standard error while that is a console, and the error list's lines
// and the messages on standard error.
#pragma once
#include "engine/host.h"
#include <cstddef>
#include <cstdint>

// Puts the Win32 tables in force (engine/win32/win32_host.h) with the console's messages.
void InstallConsoleHost();
// The tables of the scan and the sorts: the file system in force and the observer that
// writes the progress line and the error lines.
RunPlatform ConsoleRun();

// Status texts at or below root (a code page 932 path ending in a backslash) are the
// walk's; the first other one ends the live counts, as the tables then take the totals.
void SetWalkRoot(const char* root);

// Error-list entries logged since the table was installed.
uint32_t LoggedErrors();

// Removes the progress line, if one is shown, and shows none after it: the scan is over.
void EndProgress();

// Code page 932 text to standard error (converted for a console), after the progress line
// has been removed.
void WriteError(const char* text);
void WriteError(const char* text, size_t n);

// Ctrl+C and Ctrl+Break set the abort flag, so the walk stops and no output is left; a
// second one, or the console's closing, ends the process at once with interrupted.
void CatchConsoleBreak(int interrupted);

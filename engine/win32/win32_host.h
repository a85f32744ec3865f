// The platform's tables filled with the real Win32 calls for everything that needs no
// window: the message queue and the clock, the drives, the locale, the file system. The
// window's steps and the observer of a run are stand-ins; each front end puts its own in.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include <string>

const MessagePump& Win32Pump();
const DriveQueries& Win32Drives();
const LocaleRules& Win32Locale();
// The Win32 file system table (engine/win32/win32_file_system.h), one for the process.
const FsOps& Win32Files();

// Without a window: messages go to the debugger, every other step is left undone.
const WindowSteps& NoWindowSteps();
// Without a window: no status, error lines to the debugger.
const RunObserver& DebugObserver();

// Puts the tables above in force (the windowless steps as Window) and the Win32 file
// system as Fs.
void InstallWin32Host();

// What a program's exit returns once the threads of its stopped walks have ended. Where
// one is still in a platform call after ExitWaitMs (engine/walk_crew.h), the process ends
// here at once with code: no static destructor or library then waits for that thread,
// and the system closes what it holds.
int ExitPastStoppedWalks(int code);
// Ends the process at once with code, running nothing more of it.
[[noreturn]] void EndProcessAtOnce(int code);

// The system's own text of an error number, in the user's language and code page, without
// its closing line break; "" when the system has none.
std::string SystemErrorText(uint32_t code);

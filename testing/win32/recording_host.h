// The Win32 platform with its message boxes, error-list lines and status texts kept
// for the test to read instead of shown.
#pragma once
#include <windows.h>
#include "engine/host.h"
#include <string>
#include <utility>
#include <vector>

struct HostRecord {
    std::vector<std::pair<int, std::string>> messages;   // message id, detail
    std::vector<std::pair<DWORD, std::string>> log;      // error, text
    std::vector<std::string> status;                     // a run's and the window's, in order
};

// Puts the Win32 platform in force (InstallWin32Host) with window steps whose messages
// and status texts go to record, and returns the tables of a run through the Win32 file
// system in force (Fs) whose status texts and error lines go there too. A line of error 0 or
// ERROR_NO_MORE_FILES is no error and is left out.
RunPlatform InstallRecordingHost(HostRecord* record);
// The run InstallRecordingHost returned last, for the steps that start runs of their own.
RunPlatform RecordingRun();

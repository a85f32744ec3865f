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
    std::vector<std::pair<DWORD, std::string>> log;      // last error, text
    std::vector<std::string> status;
};

// Win32BaseHost() with ShowStringMessage, LogLastError and SetStatusText writing into
// record. A logged line whose last error is 0 or ERROR_NO_MORE_FILES is no error and is
// left out.
HostOps RecordingHost(HostRecord* record);

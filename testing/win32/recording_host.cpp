/*
 * Routes the platform's messages, status texts and error lines into one HostRecord through a
 * file-wide pointer. The record must therefore outlive every call made through these tables, and a
 * later install redirects them all.
 */
#include "testing/win32/recording_host.h"
#include "engine/file_system.h"
#include "engine/win32/win32_host.h"

namespace {

HostRecord* recording = nullptr;
WindowSteps window;

// A null detail is kept as "", since std::string cannot be built from null.
void RecordMessage(int id, const char* detail) { recording->messages.push_back({id, detail ? detail : ""}); }

void RecordLog(uint32_t e, const char* text) {
    if (e != 0 && e != ERROR_NO_MORE_FILES) recording->log.push_back({e, text ? text : ""});
}

void RecordStatus(const char* text) { recording->status.push_back(text); }

const RunObserver observer = {RecordStatus, RecordLog, [] {}};

}  // namespace

RunPlatform InstallRecordingHost(HostRecord* record) {
    recording = record;
    InstallWin32Host();
    window = NoWindowSteps();
    window.ShowStringMessage = RecordMessage;
    window.SetStatusText = RecordStatus;
    Window = &window;
    return RecordingRun();
}

RunPlatform RecordingRun() { return {Fs, &observer}; }

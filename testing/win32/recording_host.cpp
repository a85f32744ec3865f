/*
 * Redirects three platform callbacks into a HostRecord. They carry no context argument, so the
 * target is one file-wide pointer: the record must outlive the host's use, and a later
 * RecordingHost call redirects earlier hosts too.
 */
#include "testing/win32/recording_host.h"
#include "engine/win32/win32_host.h"

namespace {

HostRecord* recording = nullptr;

void RecordMessage(int id, const char* detail) { recording->messages.push_back({id, detail ? detail : ""}); }

void RecordLog(const char* text) {
    // Read first, before the allocations below can change it.
    DWORD e = GetLastError();
    if (e != 0 && e != ERROR_NO_MORE_FILES) recording->log.push_back({e, text ? text : ""});
}

void RecordStatus(const char* text) { recording->status.push_back(text); }

}  // namespace

HostOps RecordingHost(HostRecord* record) {
    recording = record;
    HostOps host = Win32BaseHost();
    host.ShowStringMessage = RecordMessage;
    host.LogLastError = RecordLog;
    host.SetStatusText = RecordStatus;
    return host;
}

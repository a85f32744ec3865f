/*
 * Takes a report as bytes and puts it under its final name only once it is complete.
 * OpenReportOutput sets up a sink that feeds PutBytes; for a file the bytes land in a temporary
 * one in the target's directory, which CommitReportOutput renames over the target and
 * DiscardReportOutput deletes. Without a file name they go straight to standard output, or are
 * held until the commit if that is a console. An empty target marks this second case, and a failed
 * write is kept in error for the commit.
 */
#include "console/win32/report_output.h"
#include <vector>

namespace {

bool PutBytes(void* context, const char* bytes, size_t n) {
    ReportOutput* out = static_cast<ReportOutput*>(context);
    if (out->console) {
        out->held.append(bytes, n);
        return true;
    }
    // WriteFile takes a 32-bit length, so the bytes go out in pieces of at most 1 MiB: 3,000,000
    // make two of 1,048,576 and one of 902,848. A piece written short counts as a failure.
    while (n > 0) {
        DWORD piece = n > (1u << 20) ? (1u << 20) : static_cast<DWORD>(n), written = 0;
        if (!WriteFile(out->handle, bytes, piece, &written, nullptr) || written != piece) {
            out->error = GetLastError();
            return false;
        }
        bytes += piece;
        n -= piece;
    }
    return true;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A console shows characters, not bytes: the whole text converted at once, so that
// no character is cut between two pieces.
bool WriteToConsole(ReportOutput* out) {
    const char* text = out->held.data();
    int n = static_cast<int>(out->held.size());
    // The byte order mark is for readers of a file and is no part of the text to show.
    if (out->codePage == CP_UTF8 && out->held.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text += 3;
        n -= 3;
    }
    if (n <= 0) return true;
    int units = MultiByteToWideChar(out->codePage, 0, text, n, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(out->codePage, 0, text, n, &wide[0], units);
    DWORD written = 0;
    if (!WriteConsoleW(out->handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        out->error = GetLastError();
        return false;
    }
    return true;
}

std::wstring FullPath(const TrueText& file) {
    std::wstring given(file.begin(), file.end());
    // With no buffer the call returns the size including the terminator, later the length without
    // it. A second result above n means the path grew in between, and gives an empty text like any
    // other failure.
    DWORD n = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0) return L"";
    std::vector<wchar_t> full(n + 1);
    DWORD got = GetFullPathNameW(given.c_str(), n + 1, full.data(), nullptr);
    if (got == 0 || got > n) return L"";
    return std::wstring(full.data(), got);
}

// The directory of the file's full path, ending in a backslash; empty when it has none.
std::wstring DirectoryOf(const std::wstring& full) {
    size_t slash = full.find_last_of(L'\\');
    if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) return L"";
    return full.substr(0, slash + 1);
}

}  // namespace

// Only looks and creates nothing, so opening or writing can still fail later. *error is set only
// when the result is false.
bool ReportOutputPlace(const TrueText& file, DWORD* error) {
    if (file.empty()) return true;
    std::wstring full = FullPath(file);
    std::wstring directory = DirectoryOf(full);
    if (directory.empty()) {
        *error = ERROR_INVALID_NAME;
        return false;
    }
    DWORD attributes = GetFileAttributesW(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
        return false;
    }
    attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

bool OpenReportOutput(const TrueText& file, unsigned codePage, ReportOutput* out) {
    // The sink keeps the address of *out, so the object must not move while the sink is in use.
    out->sink = TextSink{out, PutBytes};
    out->codePage = codePage;
    if (file.empty()) {
        out->handle = GetStdHandle(STD_OUTPUT_HANDLE);
        out->console = IsConsole(out->handle);
        return true;
    }
    out->target = FullPath(file);
    std::wstring directory = DirectoryOf(out->target);
    if (directory.empty()) {
        out->error = ERROR_INVALID_NAME;
        return false;
    }
    wchar_t temporary[MAX_PATH + 1];
    // GetTempFileNameW makes the file, so no other run can take the same name.
    if (directory.size() + 14 > MAX_PATH || GetTempFileNameW(directory.c_str(), L"krp", 0, temporary) == 0) {
        // The length is tested again because GetTempFileNameW was not called in that case and left
        // no error code. It needs 14 characters of room: a directory of 246 passes, one of 247
        // does not.
        out->error = directory.size() + 14 > MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
        return false;
    }
    out->temporary = temporary;
    out->handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out->handle == INVALID_HANDLE_VALUE) {
        out->error = GetLastError();
        DeleteFileW(temporary);
        out->temporary.clear();
        return false;
    }
    return true;
}

bool CommitReportOutput(ReportOutput* out) {
    if (out->target.empty()) {
        if (out->console) return WriteToConsole(out);
        return out->error == 0;
    }
    bool ok = out->error == 0;
    // Flushed before the rename, so the old report is not replaced by data still in the cache. The
    // handle is closed next, as it shares nothing and would block the rename.
    if (ok && !FlushFileBuffers(out->handle)) {
        out->error = GetLastError();
        ok = false;
    }
    CloseHandle(out->handle);
    out->handle = INVALID_HANDLE_VALUE;
    if (ok && !MoveFileExW(out->temporary.c_str(), out->target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        out->error = GetLastError();
        ok = false;
    }
    if (!ok) DeleteFileW(out->temporary.c_str());
    // With the name cleared and the handle invalid, a later DiscardReportOutput finds nothing to
    // undo.
    out->temporary.clear();
    return ok;
}

void DiscardReportOutput(ReportOutput* out) {
    if (out->target.empty()) return;
    if (out->handle != INVALID_HANDLE_VALUE) CloseHandle(out->handle);
    out->handle = INVALID_HANDLE_VALUE;
    if (!out->temporary.empty()) DeleteFileW(out->temporary.c_str());
    out->temporary.clear();
}

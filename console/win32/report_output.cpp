/*
 * Takes the report's bytes through a sink and delivers them to standard output or to a named file.
 * OpenReportOutput sets up the sink and the handle, PutBytes receives each piece, and either
 * CommitReportOutput or DiscardReportOutput ends the output. The ReportOutput carries the state
 * between them: an empty target marks standard output, and a nonzero error makes a commit to a
 * file fail. ReportOutputPlace stands apart and tests a destination without creating anything.
 */
#include "console/win32/report_output.h"
#include "engine/win32/stale_files.h"
#include "engine/work_names.h"
#include "reports/win32/file_sink.h"
#include <utility>
#include <vector>

namespace {

const char16_t TemporaryPrefix[] = u"kestrel-report-";

// Console text is only gathered here and appears at commit; other output goes straight to the
// handle, with out->error passed along for CommitReportOutput to read.
bool PutBytes(void* context, const char* bytes, size_t n) {
    ReportOutput* out = static_cast<ReportOutput*>(context);
    if (out->console) {
        out->held.append(bytes, n);
        return true;
    }
    return WriteWhole(out->handle, bytes, n, &out->error);
}

// GetConsoleMode fails on a pipe or a redirected file, so those get the report's bytes
// unconverted.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A console shows characters, not bytes: the whole text converted at once, so that
// no character is cut between two pieces.
bool WriteToConsole(ReportOutput* out) {
    const char* text = out->held.data();
    int n = static_cast<int>(out->held.size());
    // The byte order mark is for files and would otherwise be sent to the console as a character.
    if (out->codePage == CP_UTF8 && out->held.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text += 3;
        n -= 3;
    }
    // An empty report counts as success; MultiByteToWideChar returns 0 for a length of 0, which
    // the check below would take for a failure.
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
    DWORD n = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0) return L"";
    std::vector<wchar_t> full(n + 1);
    DWORD got = GetFullPathNameW(given.c_str(), n + 1, full.data(), nullptr);
    // The first call counts the terminating null and the second does not: for C:\r.txt n is 9 and
    // got is 8. A got above n means the path no longer fits the buffer.
    if (got == 0 || got > n) return L"";
    return std::wstring(full.data(), got);
}

// The directory of the file's full path, ending in a backslash; empty when it has none.
std::wstring DirectoryOf(const std::wstring& full) {
    size_t slash = full.find_last_of(L'\\');
    if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) return L"";
    return full.substr(0, slash + 1);
}

TrueText TrueOf(const std::wstring& text) { return TrueText(text.begin(), text.end()); }

std::wstring LongPath(const std::wstring& path) { return LongPathOf(TrueOf(path)); }

// Windows refuses to replace a read-only file, and so does the report.
bool IsReadOnly(const std::wstring& file) {
    DWORD attributes = GetFileAttributesW(LongPath(file).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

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
    // INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out before the mask; a file
    // that does not exist yet is acceptable.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

bool OpenReportOutput(const TrueText& file, unsigned codePage, ReportOutput* out) {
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
    RemoveLeftoverWorkFiles(TrueOf(directory), TemporaryPrefix);
    // Static, so that a later output of the same process starts with a number not yet tried.
    static uint32_t serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        const TrueText name = WorkName(TemporaryPrefix, GetCurrentProcessId(), ++serial);
        std::wstring temporary = LongPath(directory + std::wstring(name.begin(), name.end()));
        // Held without letting anyone write or remove it, so that no other run takes it
        // for a leftover while this one lives; renamed or removed only through this handle.
        out->handle = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out->handle != INVALID_HANDLE_VALUE) {
            // Clears the error of a name collision on an earlier try, which CommitReportOutput
            // would take for a failed write.
            out->error = 0;
            return true;
        }
        out->error = GetLastError();
        // Only a taken name is worth another try with the next serial; other errors end the loop
        // at once.
        if (out->error != ERROR_FILE_EXISTS && out->error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool CommitReportOutput(ReportOutput* out) {
    if (out->target.empty()) {
        if (out->console) return WriteToConsole(out);
        return out->error == 0;
    }
    bool ok = out->error == 0;
    // Flushed before the rename, so that an error reported here still leaves the earlier file in
    // place.
    if (ok && !FlushFileBuffers(out->handle)) {
        out->error = GetLastError();
        ok = false;
    }
    if (ok && IsReadOnly(out->target)) {
        out->error = ERROR_ACCESS_DENIED;
        ok = false;
    }
    if (ok) {
        out->error = RenameHeldFile(out->handle, TrueOf(out->target));
        ok = out->error == 0;
    }
    // Must come before CloseHandle, as the removal is requested through the handle and not by
    // name.
    if (!ok) RemoveHeldFileOnClose(out->handle);
    CloseHandle(out->handle);
    out->handle = INVALID_HANDLE_VALUE;
    return ok;
}

void DiscardReportOutput(ReportOutput* out) {
    // Standard output is not closed here, and after a commit or a failed creation the handle is
    // invalid, so the call does nothing.
    if (out->target.empty() || out->handle == INVALID_HANDLE_VALUE) return;
    RemoveHeldFileOnClose(out->handle);
    CloseHandle(out->handle);
    out->handle = INVALID_HANDLE_VALUE;
}

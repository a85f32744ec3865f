#include "reports/win32/kept_scan_files.h"
#include "engine/true_paths.h"
#include "engine/work_names.h"
#include "engine/win32/stale_files.h"
#include "reports/csv_report.h"
#include "reports/kept_scans.h"
#include "reports/win32/file_sink.h"
#include "reports/win32/file_source.h"
#include <windows.h>
#include <shlobj.h>
#include <algorithm>
#include <new>
#include <vector>

namespace {

const char16_t WorkPrefix[] = u"kestrel-scan-";

TrueText TrueOf(const wchar_t* text) { return TrueText(text, text + wcslen(text)); }
TrueText InFolder(const TrueText& folder, const TrueText& name) { return folder + u"\\" + name; }

// One line of the error list: the system's error and the path it met.
void LogFailure(const RunObserver& observer, uint32_t error, const TrueText& path) {
    bool lossy = false;
    observer.LogError(error, TextOfTruePath(path, &lossy).c_str());
}

// %APPDATA% as the environment gives it, or as the shell keeps it.
TrueText ApplicationData() {
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH + 1);
    if (n > 0 && n <= MAX_PATH) return TrueOf(path);
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path))) return TrueOf(path);
    return TrueText();
}

bool MakeFolder(const TrueText& path, uint32_t* error) {
    if (CreateDirectoryW(LongPathOf(path).c_str(), nullptr)) return true;
    DWORD made = GetLastError();
    DWORD attributes = GetFileAttributesW(LongPathOf(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    *error = attributes == INVALID_FILE_ATTRIBUTES ? made : ERROR_DIRECTORY;
    return false;
}

// A kept scan in the folder: its name, its hash and time as the name gives them, its size.
struct Listed {
    TrueText name;
    uint32_t hash;
    std::string time;
    uint64_t bytes;
};

std::vector<Listed> ListKeptScans(const TrueText& folder) {
    std::vector<Listed> out;
    FsNode* node = nullptr;
    if (folder.empty() || Fs->Open(nullptr, folder.c_str(), FsList, &node) != 0) return out;
    std::vector<FsEntry> entry(1);
    Listed one;
    while (Fs->Next(node, entry.data()) == 0) {
        const FsEntry& e = entry[0];
        if ((e.attributes & FILE_ATTRIBUTE_DIRECTORY) || !ParseKeptScanName(e.name, e.nameUnits, &one.hash, &one.time))
            continue;
        one.name.assign(e.name, e.nameUnits);
        one.bytes = e.size;
        out.push_back(one);
    }
    Fs->Close(node);
    return out;
}

HANDLE OpenToRead(const TrueText& path) {
    return CreateFileW(LongPathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The root the file's first line names; empty when it names none. *opened: whether the
// file could be read at all.
std::string RootOf(const TrueText& path, bool* opened = nullptr) {
    HANDLE file = OpenToRead(path);
    if (opened) *opened = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string time, root;
    if (!ReadEarlierHeading(FileByteSource(&file), &time, &root)) root.clear();
    CloseHandle(file);
    return root;
}

KeptStamp StampNow() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return KeptStamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

// A millisecond later: the next name to try when one of this time is taken.
void Later(KeptStamp* s) {
    if (++s->milliseconds < 1000) return;
    s->milliseconds = 0;
    if (++s->second < 60) return;
    s->second = 0;
    ++s->minute;   // the name only has to be new and to sort after the others
}

struct WorkFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
    DWORD error = 0;
};

bool PutInWorkFile(void* context, const char* bytes, size_t n) {
    WorkFile* work = static_cast<WorkFile*>(context);
    return WriteWhole(work->handle, bytes, n, &work->error);
}

// Held without letting anyone write or remove it, so that no other run takes it for a
// leftover while this one lives.
bool CreateWorkFile(const TrueText& folder, WorkFile* work) {
    static uint32_t serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        work->path = LongPathOf(InFolder(folder, WorkName(WorkPrefix, GetCurrentProcessId(), ++serial)));
        work->handle = CreateFileW(work->path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (work->handle != INVALID_HANDLE_VALUE) return true;
        work->error = GetLastError();
        if (work->error != ERROR_FILE_EXISTS && work->error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

// The work file under the root's newest name; the full path kept, or empty.
TrueText RenameWorkFile(const TrueText& folder, uint32_t hash, WorkFile* work) {
    KeptStamp stamp = StampNow();
    for (int tries = 0; tries < 1000; ++tries, Later(&stamp)) {
        TrueText kept = InFolder(folder, KeptScanName(hash, stamp));   // moved out, not copied
        if (MoveFileExW(work->path.c_str(), LongPathOf(kept).c_str(), 0)) return kept;
        work->error = GetLastError();
        if (work->error != ERROR_FILE_EXISTS && work->error != ERROR_ALREADY_EXISTS) break;
    }
    return TrueText();
}

// The scans that may no longer be kept once kept is its root's newest.
void RemoveWhatMayNotBeKept(const RunObserver& observer, const TrueText& folder, const TrueText& kept,
                            const std::string& root) {
    const uint32_t hash = KeptRootHash(root);
    std::vector<KeptScan> scans;
    for (Listed& l : ListKeptScans(folder)) {
        const TrueText path = InFolder(folder, l.name);
        const bool ofRoot = l.hash == hash && (path == kept || RootOf(path) == root);
        scans.push_back(KeptScan{l.name, l.time, l.bytes, ofRoot});
    }
    for (size_t i : KeptScansToRemove(scans)) {
        const TrueText path = InFolder(folder, scans[i].name);
        if (!DeleteFileW(LongPathOf(path).c_str())) LogFailure(observer, GetLastError(), path);
    }
}

}  // namespace

TrueText KeptScansFolder(bool make, uint32_t* error) {
    TrueText data = ApplicationData();
    if (data.empty()) {
        *error = ERROR_PATH_NOT_FOUND;
        return TrueText();
    }
    TrimTrueBackslash(&data);
    const TrueText kestrel = data + u"\\Kestrel", scans = kestrel + u"\\scans";
    if (make && !(MakeFolder(kestrel, error) && MakeFolder(scans, error))) return TrueText();
    return scans;
}

namespace {

// *kept is set the moment the file is in place, before what may not be kept goes.
void Keep(const RunObserver& observer, const std::string& scanTime, WorkFile* held, TrueText* kept) {
    std::string root;
    if (!CsvRootPath(&root)) return;
    uint32_t error = 0;
    const TrueText folder = KeptScansFolder(true, &error);
    if (folder.empty()) {
        TrueText data = ApplicationData();
        LogFailure(observer, error, data.empty() ? TrueText(u"%APPDATA%\\Kestrel\\scans") : data + u"\\Kestrel\\scans");
        return;
    }
    RemoveLeftoverWorkFiles(folder, WorkPrefix);
    WorkFile& work = *held;
    const uint32_t hash = KeptRootHash(root);
    const TrueText named = InFolder(folder, KeptScanName(hash, StampNow()));
    if (!CreateWorkFile(folder, &work)) {
        LogFailure(observer, work.error, named);
        return;
    }
    TextSink sink = {&work, PutInWorkFile};
    const bool written = WriteScanCsvInPathOrder(sink, scanTime.c_str()) == 0 && work.error == 0;
    CloseHandle(work.handle);
    work.handle = INVALID_HANDLE_VALUE;
    if (written) *kept = RenameWorkFile(folder, hash, &work);
    if (kept->empty()) {
        DeleteFileW(work.path.c_str());
        LogFailure(observer, work.error != 0 ? work.error : ERROR_WRITE_FAULT, named);
        return;
    }
    work.path.clear();
    RemoveWhatMayNotBeKept(observer, folder, *kept, root);
}

}  // namespace

TrueText KeepScan(const RunObserver& observer, const std::string& scanTime) {
    WorkFile work;
    TrueText kept;
    try {
        Keep(observer, scanTime, &work, &kept);
    } catch (const std::bad_alloc&) {
        // What was being written goes; what was kept before stays.
        if (work.handle != INVALID_HANDLE_VALUE) CloseHandle(work.handle);
        if (!work.path.empty()) DeleteFileW(work.path.c_str());
        observer.LogError(ERROR_NOT_ENOUGH_MEMORY, "%APPDATA%\\Kestrel\\scans");
    }
    return kept;
}

TrueText FindEarlierKeptScan(const std::string& root, const TrueText& except) try {
    uint32_t error = 0;
    const TrueText folder = KeptScansFolder(false, &error);
    std::vector<Listed> scans = ListKeptScans(folder);
    const uint32_t hash = KeptRootHash(root);
    std::sort(scans.begin(), scans.end(), [](const Listed& a, const Listed& b) { return a.time > b.time; });
    for (const Listed& l : scans) {
        const TrueText path = InFolder(folder, l.name);
        if (l.hash != hash || path == except) continue;
        // One of the root's name that cannot be read is taken all the same, so that the
        // user hears why there is no comparison rather than seeing an older one.
        bool opened = false;
        if (RootOf(path, &opened) == root || !opened) return path;
    }
    return TrueText();
} catch (const std::bad_alloc&) {
    return TrueText();   // nothing to compare with
}

void MeasureKeptScans(uint32_t* files, uint64_t* bytes) {
    uint32_t error = 0;
    *files = 0;
    *bytes = 0;
    try {
        for (const Listed& l : ListKeptScans(KeptScansFolder(false, &error))) {
            ++*files;
            *bytes += l.bytes;
        }
    } catch (const std::bad_alloc&) {
    }
}

EarlierError CompareWithEarlierFile(const TrueText& path, Comparison* out) {
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) return EarlierError{EarlierCannotRead, 0, GetLastError()};
    LARGE_INTEGER size = {};
    EarlierError result;
    // Larger than any scan that could be kept: a file of some other kind, or more than the
    // window could hold beside its own scan.
    if (GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > KeptScansLimit)
        result = EarlierError{EarlierTooLarge, 0, 0};
    else
        result = CompareWithEarlierCsv(FileByteSource(&file), out);
    CloseHandle(file);
    return result;
}

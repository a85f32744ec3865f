#include "ops/delete_tree.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/settings.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : uint32_t { ErrorFilenameTooLong = 206, ErrorPathNotFound = 3, ErrorInvalidName = 123 };

// What this deletion could not remove. The rescan empties the error list, so these
// lines are logged again after it: the user must still see why something stayed.
struct DeleteFailure {
    std::string path;
    uint32_t error;
};
std::vector<DeleteFailure> Failures;

void LogFailure(const char* path) {
    uint32_t code = Host->LastError();
    Host->LogLastError(path);
    if (code != 0 && code != ErrorNoMoreFiles) Failures.push_back({path, code});
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Message 5 and the error line of an entry that stays.
void ReportKept(const char* path) {
    uint32_t code = Host->LastError();
    Host->ShowStringMessage(MSG_DELETEERROR, path);
    Host->SetLastError(code);
    LogFailure(path);
}

// The removal of one entry whose link status is known.
int RemoveEntry(const DeleteOps& ops, const char* path, uint32_t attributes, int check) {
    if (check == LinkUnknown) {
        ReportKept(path);
        return 0;
    }
    bool link = check == LinkEntry;
    // A link's attributes are its target's: the target is not ours to ask about or change.
    if (!link && (attributes & AttrReadOnly)) {
        if (Settings.AllDelFlag != 0) {
            char question[PathBufferSize + 64];
            std::snprintf(question, sizeof question, "'%s' のファイルは読み出し専用ですが削除しますか", path);
            if (!ops.Confirm(question, "READ ONLY")) return -1;
        }
        // Only a failed clearing is logged; a success may leave an older error behind.
        if (!ops.ClearAttributes(path)) LogFailure(path);
    }
    Host->SetStatusText(path);
    bool removed;
    if (link) removed = ops.RemoveLink(path, attributes);
    else if (attributes & AttrDirectory) removed = ops.RemoveDirectory(path);
    else removed = ops.RemoveFile(path);
    if (!removed) ReportKept(path);
    return removed ? 1 : 0;
}

// CurrentLevel, CurrentPath and the scan of the old root, then its top level.
void RescanAfterDeletion(const DeleteOps& ops, const char* rescanPath) {
    CurrentLevel = 1;
    if (rescanPath != CurrentPath) {
        size_t n = std::strlen(rescanPath);
        if (n >= PathBufferSize) n = PathBufferSize - 1;
        std::memmove(CurrentPath, rescanPath, n);
        CurrentPath[n] = '\0';
    }
    ops.Rescan();
    if (AbortFlag || QuitPending) {
        // A half-walked tree is no result: the view and report commands must find nothing.
        if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
        Host->SetStatusText("中断");
    }
    else ops.ShowTopLevel(CurrentPath);
    for (const DeleteFailure& f : Failures) {
        Host->SetLastError(f.error);
        Host->LogLastError(f.path.c_str());
    }
}

}  // namespace

int DeleteEntry(const DeleteOps& ops, const char* path, uint32_t attributes) {
    return RemoveEntry(ops, path, attributes, ops.CheckLink(path, attributes));
}

int DeleteContents(const DeleteOps& ops, const char* directory, int recursive) {
    char base[PathBufferSize];
    char pattern[PathBufferSize];
    size_t n = std::strlen(directory);
    if (n + 1 + 3 >= PathBufferSize) {
        Host->SetLastError(ErrorFilenameTooLong);
        LogFailure(directory);
        return 0;
    }
    std::memcpy(base, directory, n + 1);
    AppendBackslash932(base, sizeof base);
    JoinPath932(pattern, sizeof pattern, base, "*.*");

    FindEntry entry;
    void* search = Host->FindFirst(pattern, &entry);
    if (!search) {
        LogFailure(pattern);
        return 0;
    }
    do {
        if (AbortFlag || PollMessages()) {
            Host->FindClose(search);
            return -1;
        }
        bool isDirectory = (entry.attributes & AttrDirectory) != 0;
        if (isDirectory && IsDotEntry(entry.name)) continue;
        if (isDirectory && !recursive) continue;
        char child[PathBufferSize];
        if (!IsOwnName932(entry.name)) {
            // It stays, and so does this directory.
            if (!JoinPath932(child, sizeof child, base, entry.name)) CopyWholeChars932(child, sizeof child, base);
            Host->SetLastError(ErrorInvalidName);
            ReportKept(child);
            continue;
        }
        if (!JoinPath932(child, sizeof child, base, entry.name)) {
            // Too long to name: it stays, and so does this directory.
            Host->SetLastError(ErrorFilenameTooLong);
            LogFailure(base);
            continue;
        }
        int check = ops.CheckLink(child, entry.attributes);
        if (isDirectory && check == PlainEntry && DeleteContents(ops, child, recursive) == -1) {
            Host->FindClose(search);
            return -1;
        }
        RemoveEntry(ops, child, entry.attributes, check);
    } while (Host->FindNext(search, &entry));
    LogFailure(pattern);
    Host->FindClose(search);
    return 0;
}

int DeleteTree(const DeleteOps& ops, const char* path, const char* rescanPath, int recursive) {
    Failures.clear();
    char target[PathBufferSize];
    size_t n = std::strlen(path);
    if (n >= PathBufferSize) n = PathBufferSize - 1;
    std::memcpy(target, path, n);
    target[n] = '\0';
    // "C:\WORK\" names the same directory as "C:\WORK"; the lookup wants the latter.
    if (EndsWithBackslash932(target) && !IsDriveRoot932(target)) target[std::strlen(target) - 1] = '\0';

    // A path with a "." or ".." part may lead out of the directory it seems to name.
    if (IsDriveRoot932(target) || !IsPlainPath932(target)) {
        Host->ShowStringMessage(MSG_DELETEERROR, target);
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    char question[PathBufferSize + 32];
    std::snprintf(question, sizeof question, "'%s' を削除しますか", target);
    if (!ops.Confirm(question, "ディレクトリ削除")) {
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    ops.SetCommandState(true);
    uint32_t attributes = 0;
    if (!ops.LookUp(target, &attributes)) {
        // Gone since it was listed: say so, and show what is there now.
        LogFailure(target);
        Host->ShowStringMessage(MSG_NOFILE, target);
        RescanAfterDeletion(ops, rescanPath);
    } else {
        int check = ops.CheckLink(target, attributes);
        if (check == PlainEntry && !(attributes & AttrDirectory)) {
            // A file where the directory was: not a tree, left alone.
            Host->ShowStringMessage(MSG_DELETEERROR, target);
            RescanAfterDeletion(ops, rescanPath);
        } else if (check != PlainEntry || DeleteContents(ops, target, recursive) == 0) {
            RemoveEntry(ops, target, attributes, check);
            RescanAfterDeletion(ops, rescanPath);
        }
    }
    ops.SetCommandState(false);
    AbortFlag = false;
    ops.ShowDriveStatus(CurrentPath);
    return 0;
}

#include "ops/win32/archive.h"

#include <commdlg.h>

#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/win32/win32_file_system.h"
#include "ops/archive_check.h"
#include "ops/archive_cmdline.h"
#include "ops/archive_contents.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "drive/drive_line.h"

const char* ArchiverFileName = "unlha32.dll";
BOOL(WINAPI* ArchiveSaveDialog)(OPENFILENAMEA* dialog) = GetSaveFileNameA;
char ArchiveChosenPath[1024];

namespace {

int DeleteArchived(const RunPlatform& platform, const DeleteOps& deletion, const char* path, const TrueText& truePath,
                   const char* rescanPath, MayRemoveProc mayRemove, void* context) {
    DeleteOps ops = deletion;
    ops.MayRemove = mayRemove;
    ops.mayRemoveContext = context;
    return DeleteTree(platform, ops, path, truePath, rescanPath, 1);
}

}  // namespace

int (*ArchiveDeleteTree)(const RunPlatform& platform, const DeleteOps& deletion, const char* path,
                         const TrueText& truePath, const char* rescanPath, MayRemoveProc mayRemove,
                         void* context) = DeleteArchived;

namespace {

// When the archiver was called, so that an older file of the chosen name is not taken for its work.
FILETIME archiveStarted;
// The last ArchiveDirectory left a complete archive on disk, and what it holds.
bool archiveMade;
ArchiveContents archived;

// The dialog opens in the directory's parent, where the proposed name belongs: not in the
// program's own folder, which is often one the user may not write.
bool AskArchiveName(HWND owner, const char* path, char* archive) {
    char folder[1024];
    CopyWholeChars932(folder, sizeof folder, path);
    if (!IsDriveRoot932(folder)) ParentDirectory932(folder);
    OPENFILENAMEA ofn = {};
    ofn.lpstrInitialDir = folder;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "圧縮ﾌｧｲﾙ(*.lzh)\0*.lzh\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = archive;
    ofn.nMaxFile = 1024;
    ofn.lpstrTitle = "ディレクトリ圧縮";
    // The folder it showed must not stay the process's current directory: it could not be deleted.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    return ArchiveSaveDialog(&ofn) != FALSE;
}

int RunArchiver(const RunObserver& observer, HWND owner, const char* path, char* archive) {
    HMODULE library;
    UnlhaProc unlha;
    UnlhaGetRunningProc getRunning;
    UnlhaSetBackGroundModeProc setBackGroundMode;
    UnlhaSetCursorModeProc setCursorMode;
    if (!LoadArchiver(&library, &unlha, &getRunning, &setBackGroundMode, &setCursorMode)) {
        Window->ShowStringMessage(MSG_NOARCHIVER, nullptr);
        return -1;
    }
    char line[1024];
    int result = -1;
    if (!QuotablePath(Settings.LhaWork)) {
        // No Windows path holds a quotation mark: the setting was not made by the dialog.
        Window->ShowStringMessage(MSG_ARCHIVERERROR, Settings.LhaWork);
    } else if (BuildArchiveCommandLine(Settings.LhaWork, archive, path, line, sizeof line) != 0) {
        Window->ShowStringMessage(MSG_ARCHIVERERROR, archive);
    } else {
        if (owner) UpdateWindow(owner);
        if (getRunning() != 0) {
            Window->ShowStringMessage(MSG_ARCHIVERBUSY, nullptr);
        } else {
            setBackGroundMode(0);
            setCursorMode(1);
            GetSystemTimeAsFileTime(&archiveStarted);
            // Only what the archiver itself leaves set goes to the error list.
            SetLastError(0);
            result = unlha(owner, line, archive, 0);
            observer.LogError(GetLastError(), line);
            // An error line alone goes unseen: a run that made nothing is said.
            if (result != 0) Window->ShowStringMessage(MSG_ARCHIVERERROR, archive);
        }
    }
    FreeLibrary(library);
    return result;
}

uint32_t ReadAt(void* file, uint64_t offset, void* buffer, uint32_t size, uint32_t* got) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    *got = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer, size, &n, &at)) {
        DWORD e = GetLastError();
        return e == ERROR_HANDLE_EOF ? 0 : e;
    }
    *got = n;
    return 0;
}

// The archive was written by this run, and holds the directory: what it holds goes
// to archived, its own identity too, so that the deletion never takes it.
bool ReadArchiveBack(const char* archive, const char* directory) {
    archived = ArchiveContents();
    TrueText path;
    if (!Fs->ToTrue(archive, &path)) return false;
    std::wstring nt = NtPathOf(std::wstring(path.begin(), path.end()).c_str());
    if (nt.empty()) return false;
    std::wstring wide = L"\\\\?\\" + nt.substr(4);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION d;
    bool ok = GetFileInformationByHandle(file, &d) && !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (ok) {
        ULARGE_INTEGER written, started;
        written.LowPart = d.ftLastWriteTime.dwLowDateTime;
        written.HighPart = d.ftLastWriteTime.dwHighDateTime;
        started.LowPart = archiveStarted.dwLowDateTime;
        started.HighPart = archiveStarted.dwHighDateTime;
        // Two seconds of slack for file systems that keep coarse times.
        ok = written.QuadPart + 20000000ull >= started.QuadPart;
        archived.archiveKnown = true;
        archived.archiveVolume = d.dwVolumeSerialNumber;
        archived.archiveIndex = (static_cast<uint64_t>(d.nFileIndexHigh) << 32) | d.nFileIndexLow;
    }
    // The name the archive holds the directory under: its last name, none for a root.
    char name[1024];
    CopyWholeChars932(name, sizeof name, directory);
    TrimTrailingBackslash932(name);
    const char* root = IsDriveRoot932(name) ? "" : LastComponent932(name);
    ok = ok && ReadArchiveContents(ReadAt, file, root, &archived) == 0;
    CloseHandle(file);
    bool holdsDirectory = !archived.entries.empty() && (!*root || (archived.entries[0].path.empty() &&
                                                                 archived.entries[0].directory));
    return ok && holdsDirectory;
}

void LogProblems(const RunObserver& observer, const std::vector<ArchiveProblem>& problems) {
    for (const ArchiveProblem& p : problems) observer.LogError(p.error, p.path.c_str());
}

// Refused before the archiver is called: the archive would land in the tree, or an
// entry cannot be held by it. Message 25 names the first; each has its error line, and
// so has each directory the archiver will leave out.
bool RefusedBeforeTheRun(const RunPlatform& platform, const char* path, const TrueText& truePath, const char* archive) {
    TrueText target;
    if (!platform.fs->ToTrue(archive, &target)) target.clear();
    CutTrueToParent(&target);
    ArchiveSourceCheck check = CheckArchiveSource(*platform.fs, path, truePath, target);
    LogProblems(*platform.observer, check.leftOut);
    if (check.archiveInside) {
        // The archive would be packed into itself, and deleted with the tree.
        Window->ShowStringMessage(MSG_ARCHIVERERROR, archive);
        return true;
    }
    if (check.problems.empty()) return false;
    Window->ShowStringMessage(MSG_ARCHIVERERROR, check.problems[0].path.c_str());
    LogProblems(*platform.observer, check.problems);
    return true;
}

template <typename Proc>
Proc Export(HMODULE library, const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

int LoadArchiver(HMODULE* library, UnlhaProc* unlha, UnlhaGetRunningProc* getRunning,
                 UnlhaSetBackGroundModeProc* setBackGroundMode, UnlhaSetCursorModeProc* setCursorMode) {
    *library = nullptr;
    *unlha = nullptr;
    *getRunning = nullptr;
    *setBackGroundMode = nullptr;
    *setCursorMode = nullptr;
    OFSTRUCT found;
    if (OpenFile(ArchiverFileName, &found, OF_EXIST) == HFILE_ERROR) return 0;
    HMODULE h = LoadLibraryA(ArchiverFileName);
    if (!h) return 0;
    UnlhaProc u = Export<UnlhaProc>(h, "Unlha");
    UnlhaGetRunningProc r = Export<UnlhaGetRunningProc>(h, "UnlhaGetRunning");
    UnlhaSetBackGroundModeProc b = Export<UnlhaSetBackGroundModeProc>(h, "UnlhaSetBackGroundMode");
    UnlhaSetCursorModeProc c = Export<UnlhaSetCursorModeProc>(h, "UnlhaSetCursorMode");
    // A library without all four is no archiver we can drive.
    if (!u || !r || !b || !c) {
        FreeLibrary(h);
        return 0;
    }
    *library = h;
    *unlha = u;
    *getRunning = r;
    *setBackGroundMode = b;
    *setCursorMode = c;
    return 1;
}

int ArchiveDirectory(const RunPlatform& platform, HWND owner, const char* path, const TrueText& truePath) {
    char archive[1024];
    if (ProposeArchiveName(path, archive, sizeof archive) != 0) archive[0] = '\0';
    ArchiveChosenPath[0] = '\0';
    archiveStarted.dwLowDateTime = archiveStarted.dwHighDateTime = 0xFFFFFFFFu;
    archiveMade = false;
    int result = -1;
    if (AskArchiveName(owner, path, archive)) {
        char full[1024];
        DWORD n = GetFullPathNameA(archive, sizeof full, full, nullptr);
        if (n == 0 || n >= sizeof full) lstrcpynA(full, archive, sizeof full);
        lstrcpynA(ArchiveChosenPath, full, sizeof ArchiveChosenPath);
        if (!RefusedBeforeTheRun(platform, path, truePath, full)) {
            result = RunArchiver(*platform.observer, owner, path, archive);
            archiveMade = result == 0 && ReadArchiveBack(full, path);
            // A library that says it made the archive but left none has failed all the same.
            if (result == 0 && !archiveMade) Window->ShowStringMessage(MSG_ARCHIVERERROR, archive);
        }
    }
    ShowDriveStatus(CurrentPath);
    return result;
}

int ArchiveDirectory(const RunPlatform& platform, HWND owner, const char* path) {
    TrueText truePath;
    if (!platform.fs->ToTrue(path, &truePath)) truePath.clear();
    return ArchiveDirectory(platform, owner, path, truePath);
}

int CompressDirectory(const RunPlatform& platform, HWND owner, const DeleteOps& deletion, const char* path,
                      const TrueText& truePath) {
    int result = ArchiveDirectory(platform, owner, path, truePath);
    if (result == 0 && archiveMade && DeleteAfterCompressing(Settings))
        ArchiveDeleteTree(platform, deletion, path, truePath, ScanRoot, MayRemoveArchived, &archived);
    return result;
}

int CompressDirectory(const RunPlatform& platform, HWND owner, const DeleteOps& deletion, const char* path) {
    TrueText truePath;
    if (!platform.fs->ToTrue(path, &truePath)) truePath.clear();
    return CompressDirectory(platform, owner, deletion, path, truePath);
}

#include "ops/win32/archive.h"

#include <commdlg.h>

#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "ops/archive_cmdline.h"
#include "ops/win32/delete_tree_win32.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "view/format.h"

const char* ArchiverFileName = "unlha32.dll";
BOOL(WINAPI* ArchiveSaveDialog)(OPENFILENAMEA* dialog) = GetSaveFileNameA;
int (*ArchiveDeleteTree)(const char* path, const char* rescanPath, int recursive) = DeleteTree;
char ArchiveChosenPath[1024];

namespace {

// When the archiver was called, so that an older file of the chosen name is not taken for its work.
FILETIME archiveStarted;
// The last ArchiveDirectory left a complete archive on disk.
bool archiveMade;

bool AskArchiveName(char* archive) {
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = MainWindow;
    ofn.lpstrFilter = "圧縮ﾌｧｲﾙ(*.lzh)\0*.lzh\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = archive;
    ofn.nMaxFile = 1024;
    ofn.lpstrTitle = "ディレクトリ圧縮";
    ofn.Flags = OFN_OVERWRITEPROMPT;
    return ArchiveSaveDialog(&ofn) != FALSE;
}

int RunArchiver(const char* path, char* archive) {
    HMODULE library;
    UnlhaProc unlha;
    UnlhaGetRunningProc getRunning;
    UnlhaSetBackGroundModeProc setBackGroundMode;
    UnlhaSetCursorModeProc setCursorMode;
    if (!LoadArchiver(&library, &unlha, &getRunning, &setBackGroundMode, &setCursorMode)) {
        Host->ShowStringMessage(18, nullptr);
        return -1;
    }
    char line[1024];
    int result = -1;
    if (!QuotablePath(Settings.LhaWork)) {
        // No Windows path holds a quotation mark: the setting was not made by the dialog.
        Host->ShowStringMessage(25, Settings.LhaWork);
    } else if (BuildArchiveCommandLine(Settings.LhaWork, archive, path, line, sizeof line) != 0) {
        Host->ShowStringMessage(25, archive);
    } else {
        if (MainWindow) UpdateWindow(MainWindow);
        if (getRunning() != 0) {
            Host->ShowStringMessage(19, nullptr);
        } else {
            setBackGroundMode(0);
            setCursorMode(1);
            GetSystemTimeAsFileTime(&archiveStarted);
            // Only what the archiver itself leaves set goes to the error list.
            SetLastError(0);
            result = unlha(MainWindow, line, archive, 0);
            Host->LogLastError(line);
            // An error line alone goes unseen: a run that made nothing is said.
            if (result != 0) Host->ShowStringMessage(25, archive);
        }
    }
    FreeLibrary(library);
    return result;
}

// The archive is on disk, not empty, and written by this run.
bool ArchiveComplete(const char* archive) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(archive, GetFileExInfoStandard, &d)) return false;
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    if (d.nFileSizeHigh == 0 && d.nFileSizeLow == 0) return false;
    ULARGE_INTEGER written, started;
    written.LowPart = d.ftLastWriteTime.dwLowDateTime;
    written.HighPart = d.ftLastWriteTime.dwHighDateTime;
    started.LowPart = archiveStarted.dwLowDateTime;
    started.HighPart = archiveStarted.dwHighDateTime;
    // Two seconds of slack for file systems that keep coarse times.
    return written.QuadPart + 20000000ull >= started.QuadPart;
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

int ArchiveDirectory(const char* path) {
    char archive[1024];
    if (ProposeArchiveName(path, archive, sizeof archive) != 0) archive[0] = '\0';
    ArchiveChosenPath[0] = '\0';
    archiveStarted.dwLowDateTime = archiveStarted.dwHighDateTime = 0xFFFFFFFFu;
    int result = -1;
    if (AskArchiveName(archive)) {
        char full[1024];
        DWORD n = GetFullPathNameA(archive, sizeof full, full, nullptr);
        if (n == 0 || n >= sizeof full) lstrcpynA(full, archive, sizeof full);
        lstrcpynA(ArchiveChosenPath, full, sizeof ArchiveChosenPath);
        if (LiesBelow932(full, path)) {
            // The archive would be packed into itself.
            Host->ShowStringMessage(25, archive);
        } else {
            result = RunArchiver(path, archive);
            archiveMade = result == 0 && ArchiveComplete(full);
            // A library that says it made the archive but left none has failed all the same.
            if (result == 0 && !archiveMade) Host->ShowStringMessage(25, archive);
        }
    }
    ShowDriveStatus(CurrentPath);
    return result;
}

int CompressDirectory(const char* path) {
    archiveMade = false;
    int result = ArchiveDirectory(path);
    if (result == 0 && archiveMade && Settings.LzhDlt == 0) ArchiveDeleteTree(path, ScanRoot, 1);
    return result;
}

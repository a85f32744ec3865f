// Packing a directory into an .lzh archive through the archiver library.
#pragma once
#include <windows.h>

#include "engine/file_system.h"
#include "ops/delete_tree.h"

typedef int(WINAPI* UnlhaProc)(HWND window, LPCSTR commandLine, LPSTR output, DWORD outputSize);
typedef WORD(WINAPI* UnlhaGetRunningProc)(void);
typedef BOOL(WINAPI* UnlhaSetBackGroundModeProc)(BOOL backGround);
typedef BOOL(WINAPI* UnlhaSetCursorModeProc)(BOOL cursor);

// The library's file name; tests point it elsewhere.
extern const char* ArchiverFileName;
// The save dialog; tests replace it to answer for the user.
extern BOOL(WINAPI* ArchiveSaveDialog)(OPENFILENAMEA* dialog);
// The deletion after a complete archive: DeleteTree of the directory (path, its true
// path) with the caller's deletion steps, asking mayRemove (with context) before each
// entry goes, so that only what the archive holds is removed. Tests replace it to answer
// its question.
typedef uint32_t (*MayRemoveProc)(void* context, const TrueText& path, const FsInfo& info);
extern int (*ArchiveDeleteTree)(const RunPlatform& platform, const DeleteOps& deletion, const char* path,
                                const TrueText& truePath, const char* rescanPath, MayRemoveProc mayRemove,
                                void* context);
// The full path of the archive chosen in the last ArchiveDirectory.
extern char ArchiveChosenPath[1024];

// Returns 1 with all four functions found, 0 otherwise (nothing stays loaded).
int LoadArchiver(HMODULE* library, UnlhaProc* unlha, UnlhaGetRunningProc* getRunning,
                 UnlhaSetBackGroundModeProc* setBackGroundMode, UnlhaSetCursorModeProc* setCursorMode);

// owner: the window the save dialog and the archiver are given (the main window).
// 0: archive made; -1: nothing attempted (cancelled, library missing or busy, the
// archive chosen inside the directory under any of its names, an entry the archive
// cannot hold); otherwise the archiver's result. A run refused here, or one the
// archiver made no archive of, is said with message 25; an entry the archive cannot
// hold is named in it, and each such entry has its error line. truePath: the directory
// as the platform reaches it; path: its text (code page 932). The tree is read through
// the platform's file system, and the error lines go to its observer.
int ArchiveDirectory(const RunPlatform& platform, HWND owner, const char* path, const TrueText& truePath);
int ArchiveDirectory(const RunPlatform& platform, HWND owner, const char* path);   // a path whose text is its true path

// The compress command's work on one existing directory row: archive it and, when the
// archive is on disk, read back, and LzhDlt is 0, delete the directory (with the
// deletion's own confirmation) as far as the archive holds it: not the archive, not
// an entry made or changed since the archiver read it (it stays, with an error line),
// not an entry the archive left out (a linked directory). Returns ArchiveDirectory's result.
int CompressDirectory(const RunPlatform& platform, HWND owner, const DeleteOps& deletion, const char* path,
                      const TrueText& truePath);
int CompressDirectory(const RunPlatform& platform, HWND owner, const DeleteOps& deletion, const char* path);

// Packing a directory into an .lzh archive through the archiver library.
#pragma once
#include <windows.h>

typedef int(WINAPI* UnlhaProc)(HWND window, LPCSTR commandLine, LPSTR output, DWORD outputSize);
typedef WORD(WINAPI* UnlhaGetRunningProc)(void);
typedef BOOL(WINAPI* UnlhaSetBackGroundModeProc)(BOOL backGround);
typedef BOOL(WINAPI* UnlhaSetCursorModeProc)(BOOL cursor);

// The library's file name; tests point it elsewhere.
extern const char* ArchiverFileName;
// The save dialog; tests replace it to answer for the user.
extern BOOL(WINAPI* ArchiveSaveDialog)(OPENFILENAMEA* dialog);
// The deletion after a complete archive (DeleteTree); tests replace it to answer its question.
extern int (*ArchiveDeleteTree)(const char* path, const char* rescanPath, int recursive);
// The full path of the archive chosen in the last ArchiveDirectory.
extern char ArchiveChosenPath[1024];

// Returns 1 with all four functions found, 0 otherwise (nothing stays loaded).
int LoadArchiver(HMODULE* library, UnlhaProc* unlha, UnlhaGetRunningProc* getRunning,
                 UnlhaSetBackGroundModeProc* setBackGroundMode, UnlhaSetCursorModeProc* setCursorMode);

// 0: archive made; -1: nothing attempted (cancelled, library missing or busy,
// archive chosen inside the directory); otherwise the archiver's result.
int ArchiveDirectory(const char* path);

// The compress command's work on one existing directory row: archive it and, when
// the archive is complete on disk and LzhDlt is 0, delete the directory (with the
// deletion's own confirmation). Returns ArchiveDirectory's result.
int CompressDirectory(const char* path);

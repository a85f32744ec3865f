// The commands that act on the selected row or open a dialog.
#pragma once
#include <windows.h>
#include "engine/file_system.h"

// The help engine and the shell as the help command calls them; tests put recorders here.
extern BOOL(WINAPI* HelpEngine)(HWND window, LPCSTR file, UINT command, ULONG_PTR data);
extern HINSTANCE(WINAPI* ShellOpen)(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                    LPCSTR directory, INT show);

// False while the compress command runs, so that it is not offered meanwhile.
bool CompressOffered();

void OnAbout();
void OnDeleteDirectory();
void OnCompressDirectory();
void OnFilerProgram();
void OnDriveInfo();
void OnLaunchFiler();
// The file manager (ExeApl) started on a directory, given as its parameter and working directory.
void LaunchFilerOn(const TrueText& directory);
void OnOtherOptions();
void OnEndSound();
void OnFont();
void OnDisplaySettings();
void OnHelp();
void OnWorkDirectory();

// The delete command with the option ごみ箱へ移動 on: the chosen directory goes to the
// Recycle Bin as one item, through the shell's file operation with undo.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include "engine/file_system.h"
#include "shell/row_texts.h"
#include "shell/recycle_path.h"

// The shell's file operation; tests stand in for it.
extern int(WINAPI* ShellFileOperation)(SHFILEOPSTRUCTW* operation);

// Asks whether to move the directory (path: its text; truePath: the entry) to the Recycle
// Bin, with what the scan counted in it, moves it and rescans the scan root as after a
// deletion. Where the Recycle Bin cannot take it, the shell's own offer to delete it for
// ever is declined and the user is told why, what stands where, and asked whether to
// delete it for ever instead: true when the answer is yes, the permanent deletion then
// the caller's to make (its own question already answered).
bool RecycleChosenDirectory(const char* path, const TrueText& truePath, const DirFigures& figures);

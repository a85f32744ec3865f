// Which paths the shell's Recycle Bin operation takes for the entry they name.
#pragma once
#include "engine/file_system.h"

// The longest path the shell's file operation copies whole, terminator included (MAX_PATH).
enum { ShellPathLimit = 260 };

// True for a full path (a drive letter's, or \\server\share) shorter than ShellPathLimit,
// with no wildcard and no name ending in a dot or a blank: the shell parses a path as
// Win32 does, which drops such an ending and reaches another entry ("DIR." becomes DIR).
bool ShellNamesExactly(const TrueText& path);

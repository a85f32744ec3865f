// The NT form of a full path ("\??\C:\..." or "\??\UNC\server\share\..."), which the
// platform's native calls take as it stands: no Win32 parsing drops a trailing dot or
// blank, or stops at MAX_PATH.
#pragma once
#include "engine/file_system.h"

// The NT path of a path as the user spelt it, when it can be taken as it is: a \\?\ path,
// or a drive or network path of plain names (no "." or ".." part, no forward slash, no
// empty part). False when Win32 must resolve it first (NtPathOfResolved).
bool NtPathOfPlain(const TrueText& path, TrueText* nt);

// The NT path of a full path as Win32 resolved it; empty when it is no drive or
// network path.
TrueText NtPathOfResolved(const TrueText& full);

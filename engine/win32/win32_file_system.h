// The file system table filled with the real calls: NtCreateFile relative to an open
// directory, NtQueryDirectoryFile on its handle, removal by the handle's disposition.
// It depends on nothing else of the program, so the archiver library builds it too.
#pragma once
#include "engine/file_system.h"

FsOps Win32FileSystem();

// The NT path ("\??\C:\..." or "\??\UNC\server\share\...") of a full path as the
// user spelt it; "." and ".." parts and relative paths are first resolved as Win32
// resolves them. Empty when path is no drive or network path.
std::wstring NtPathOf(const wchar_t* path);

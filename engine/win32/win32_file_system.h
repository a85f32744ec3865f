// The file system table filled with the real calls: NtCreateFile relative to an open
// directory, NtQueryDirectoryFile on its handle, removal by the handle's disposition.
// It depends on nothing else of the program, so the archiver library builds it too.
#pragma once
#include "engine/file_system.h"

FsOps Win32FileSystem();

// The handle of an entry Win32FileSystem() opened, for the few Win32 calls the table
// does not offer (a link's own removal under Wine).
void* Win32NodeHandle(FsNode* node);

class LinuxDescriptor;
// Under Wine, the Linux descriptor behind the handle of an entry Win32FileSystem()
// opened, made at the first ask and closed with the entry: fetching it is most of what a
// look at a name through it costs. One thread's entries only (the deletion's).
const LinuxDescriptor& Win32NodeLinuxSide(FsNode* node);

// The NT path ("\??\C:\..." or "\??\UNC\server\share\...") of a full path as the
// user spelt it; "." and ".." parts and relative paths are first resolved as Win32
// resolves them. Empty when path is no drive or network path.
std::wstring NtPathOf(const wchar_t* path);

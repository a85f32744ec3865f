// Telling links from plain entries, and removing a link without touching its target.
//
// Windows marks every junction and symbolic link with the reparse bit, and a handle
// opened with FILE_OPEN_REPARSE_POINT is the link itself: its disposition removes the
// link. Under Wine neither holds: a Linux symbolic link to a file lists as a plain file,
// any handle opened on a link is a handle on its target, and the disposition, DeleteFile,
// RemoveDirectory and every rename act on the target. So under Wine a link is told and
// removed through the Linux descriptor of the directory that holds it, by name
// (fstatat without following, unlinkat), which is exact: no path is parsed, so a
// directory swapped for a link meanwhile cannot lead the removal out of the tree.
// The other way, the host's unlink(1) by path, removed a link outside the tree after
// such a swap, and costs a process per link.
#pragma once
#include "engine/file_system.h"
#include "engine/win32/wine_linux.h"
#include <cstdint>

// As DeleteOps::CheckLink. Under Wine without a Linux descriptor of the directory
// (a Wine on another host system) only the listed reparse bit can be told, and any
// other entry that is not a directory is LinkUnknown: it stays. A name listed alone is
// looked for by the bytes that are no UTF-8 it stands for (LinuxDescriptor::ExamineListedAlone);
// a link found so stays, as one that no name reaches.
int CheckLink(FsNode* directory, const char16_t* name, uint32_t listed, bool listedAlone, uint64_t* identity,
              bool* byBytes, uint32_t* error);

// As DeleteOps::RemoveLink.
uint32_t RemoveLink(FsNode* directory, const char16_t* name, FsNode* node);

// As DeleteOps::EnsureGone, under Wine. There a removal through a handle would cost a
// round trip to the server and happen only at the close, by the Linux path Wine took at
// the open, doing nothing, and reporting success, when that path leads elsewhere by then
// or passes the host's path limit. The name is looked at through the directory's
// descriptor, the way the check found it (its UTF-8 form, or byBytes its own bytes), and
// removed there by name if it holds the same entry; another one there stays (1006). The
// entry is moved to a name of the deletion's own before its last look and its removal,
// so that no swap of its own name gets between them; what stays gets its name back.
uint32_t EnsureGoneUnderWine(FsNode* directory, const char16_t* name, bool byBytes, const FsInfo& removed);

// As DeleteOps::RemoveOddName: under Wine by name through the directory's Linux
// descriptor (the way a link goes); elsewhere no such name is listed, and it stays.
uint32_t RemoveOddName(FsNode* directory, const char16_t* name, uint64_t listedId);

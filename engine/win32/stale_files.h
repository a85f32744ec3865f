// Work files: those a run left behind, killed before it could remove them (the archiver's
// and kestrel-report's), and one a run holds, removed or renamed through its handle. Only
// the platform can tell that nobody holds one and that its name is no link to something else.
#pragma once
#include "engine/file_system.h"
#include <cstdint>
#include <string>

// The \\?\ form of a full path: no Win32 parsing drops a trailing dot or blank or stops
// at MAX_PATH.
std::wstring LongPathOf(const TrueText& path);

// Removes the file name of dir when it is a work file of a run that has ended: a plain
// file of one name, reached as itself (under Wine a handle opened on a Linux link is one
// on its target), that nobody holds open (its run held it without sharing). Anything
// else stays.
void RemoveStaleFile(const TrueText& dir, const TrueText& name);

// Removes from dir the work files of prefix (engine/work_names.h) that runs which no
// longer run left behind, as RemoveStaleFile does. A run that lives keeps its own, which
// it holds while it writes and renames the moment it lets go.
void RemoveLeftoverWorkFiles(const TrueText& dir, const char16_t* prefix);

// Removes the file that file (opened with DELETE access) holds as the handle closes;
// false when the system refuses. Not by name: under Wine a removal by name of a link put
// in the file's place removes the link's target, while a held file is removed only when
// its name still holds it.
bool RemoveHeldFileOnClose(void* file);

// Renames the file that file (opened with DELETE access) holds to the full path to,
// replacing a file there; 0, or the system's error. Under Wine the rename goes by the
// name the file was opened under: what a link put there leads to is never touched.
uint32_t RenameHeldFile(void* file, const TrueText& to);

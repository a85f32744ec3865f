// Telling links from plain entries, and removing a link without touching its target.
// Under Wine a Linux symbolic link to a file lists as a plain file, and DeleteFileA or
// RemoveDirectoryA on a link acts on the target; so links are told and removed here.
#pragma once
#include <cstdint>

// True when running under Wine.
bool RunningUnderWine();

// PlainEntry, LinkEntry or LinkUnknown (last error set), as DeleteOps::CheckLink.
int CheckLink(const char* path, uint32_t attributes);

// Removes the link path itself; false with the last error set when it stays.
bool RemoveLink(const char* path, uint32_t attributes);

// Texts the path dialogs make from the paths the user types or picks.
#pragma once
#include <cstddef>

// Copies the whole characters of text that fit size bytes with the terminator.
void CopyWholeChars(char* buffer, size_t size, const char* text);

// The directory a browse starts in: path cut at its last backslash (found
// character by character), the backslash kept or not; a result shorter than
// three bytes gets a backslash appended ("D:" -> "D:\", "" -> "\").
void BrowseStartDirectory(const char* path, bool keepBackslash, char* buffer, size_t size);

// A work directory as stored: one trailing backslash removed when the text is
// longer than three bytes ("D:\TEMP\" -> "D:\TEMP", "D:\" unchanged).
void TrimWorkDirectory(char* path);

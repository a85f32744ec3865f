// Path texts in code page 932, as the levels of the list use them. Buffers hold PathBufferSize bytes.
#pragma once
#include <cstddef>

// Removes a trailing backslash when the path is longer than 3 characters (D:\ stays).
void TrimTrailingBackslash(char* path);
// Appends a backslash when the path is longer than 3 characters and does not end in one.
// Returns false (path unchanged) when it would not fit.
bool AppendBackslash(char* path, size_t size);
// Keeps the path up to and including its last backslash.
void CutAfterLastBackslash(char* path);
// D:\A\B\ becomes D:\A\; a drive root is left as it is.
void ParentDirectory(char* path);
// The text after the last backslash of name (name itself when it has none).
const char* LastComponent(const char* name);
// out := dir + component; false when the result and a backslash would not fit in 1023 characters.
bool JoinPath(char* out, const char* dir, const char* component);

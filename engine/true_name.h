// True names and paths: the UTF-16 text the file system holds, read unit by unit (a
// path's separator is never part of a character). Windowless and free of the tables, so
// that the archiver library uses it too. The code page 932 texts have engine/path932.
#pragma once
#include <cstddef>
#include <string>

// A true name or path: UTF-16 code units as the file system holds them.
typedef std::u16string TrueText;

// True for "." and "..", which a listing gives for the directory itself and its parent.
bool IsDotName(const char16_t* name, size_t units);

// False for a listed true name that no entry can be reached by: empty, "." or "..",
// or holding a control character or \ / : * ? " < > |. A host file system may list
// such names ("a\b", "a:b"), and joined to a path they name another entry.
bool IsOwnTrueName(const char16_t* name, size_t units);

// True for a listed name holding U+FFFD, which a host lists for each byte of a name
// that is no UTF-8: that name reaches no entry, or another one truly so named.
bool HostLacksName(const char16_t* name, size_t units);

// A-Z as a-z; every other unit as it is.
char16_t FoldAsciiUnit(char16_t c);

// dir, the separator and name; a dir that ends in the separator gets no second one.
TrueText JoinTrue(const TrueText& dir, const TrueText& name, char16_t separator = u'\\');
// The text after the last separator: the whole path when it has none, empty for a path
// that ends in one (a root).
TrueText LastTrueName(const TrueText& path, char16_t separator = u'\\');

// Ends the path in a backslash unless it does (an empty path becomes "\").
void AppendTrueBackslash(TrueText* path);
// Removes a closing backslash unless the path is a drive root ("C:\").
void TrimTrueBackslash(TrueText* path);
// Keeps the path up to and including the backslash before its last name.
void CutTrueToParent(TrueText* path);

// True for "X:\", a drive letter's root.
bool IsTrueDriveRoot(const TrueText& path);
// The length of the root a full path begins with ("C:\", "\\server\share\", either
// after "\\?\", "\\?\UNC\server\share\"), or 0 when it begins with none.
size_t TrueRootLength(const TrueText& path);
// True for a full path below a root whose every name reaches an entry of its own: a
// "." or ".." part, a wildcard or a forward slash may lead elsewhere than it reads.
bool IsPlainTruePath(const TrueText& path);

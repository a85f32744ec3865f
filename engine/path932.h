// Path texts in code page 932, read character by character: the trail byte of a
// double-byte character may be 0x5C (表 is 0x95 0x5C) and is never a separator.
// Windowless and free of the tables, so that the archiver library uses it too.
// What writes takes (out, size, inputs...) or edits a path in place; size counts the
// terminator. Two paths are given as (path, directory).
#pragma once
#include <cstddef>

// Copies the whole characters of text that fit in size bytes with the terminator,
// never half a double-byte character; false when text was cut. Nothing is written
// when out is null or size is 0.
bool CopyWholeChars932(char* out, size_t size, const char* text);

// out := a + b + c; false when they do not fit, out then holding the whole
// characters that fit.
bool JoinPath932(char* out, size_t size, const char* a, const char* b, const char* c = "");

// The text after the last backslash: the whole path when it has none, "" for null.
const char* LastComponent932(const char* path);
inline char* LastComponent932(char* path) {
    return const_cast<char*>(LastComponent932(static_cast<const char*>(path)));
}

// True when the last character is a backslash.
bool EndsWithBackslash932(const char* path);
// Appends a backslash unless the path ends in one; false, path unchanged, when it would not fit.
bool AppendBackslash932(char* path, size_t size);
// Removes a closing backslash; a path of three bytes or fewer (D:\, \) keeps its own,
// so that a drive root stays one.
void TrimTrailingBackslash932(char* path);
// Keeps the path up to and including its last backslash; one without any is left alone.
void CutAfterLastBackslash932(char* path);
// D:\A\B\ and D:\A\B become D:\A\; a path of three bytes or fewer is left as it is.
void ParentDirectory932(char* path);

// True for "C:" and "C:\": a drive letter's root.
bool IsDriveLetterRoot932(const char* path);
// True for any root: a drive letter's, "\", "" and "\\server\share" (with or without
// a closing backslash), also after a \\?\ prefix.
bool IsDriveRoot932(const char* path);

// A-Z as a-z; every other byte as it is.
unsigned char FoldAscii932(char c);
// True when a and b are the same text, ASCII letters compared without case and
// double-byte characters exactly (a trail byte may look like a letter).
bool SameFolded932(const char* a, const char* b);
// True when path names an entry inside directory or below it: the directory's
// characters (a closing backslash aside), compared as SameFolded932 does, then a
// backslash and at least one more character.
bool LiesBelow932(const char* path, const char* directory);

// False for a listed name that no real name can be: "." or "..", or one holding a
// single-byte \ / : * ? " < > |. Code page 932 lists the yen sign as a backslash, so
// "x¥..¥..¥docs" comes back as "x\..\..\docs", which joined to its directory names
// another entry, perhaps outside the tree; such a name is never used in a path.
bool IsOwnName932(const char* name);

// False for a path with a "." or ".." part (between \ or /), a * ? " < > |, or a
// colon other than the drive's: it may lead out of the directory it seems to name.
// A leading \\?\ is skipped.
bool IsPlainPath932(const char* path);

// Trees of true names on the real file system, made through the wide calls with long
// ("\\?\") paths, so that names keep trailing dots and blanks and paths may pass MAX_PATH.
#pragma once
#include <string>
#include <vector>

// The \\?\ form of a full path, for the wide calls.
std::wstring LongPath(const std::u16string& path);

// The temporary directory of MakeTempDirectory(name) as a true path ending in a backslash.
std::u16string TrueTempDirectory(const std::string& name);

// Makes below root (ending in a backslash) each line: u"DIR\\SUB\\" a directory,
// u"DIR\\file.txt 123" a file of that many bytes (each byte 'x'), parents as needed.
// A failed assertion where something cannot be made.
void MakeTrueTree(const std::u16string& root, const std::vector<std::u16string>& lines);

// Removes root and everything below it through the wide calls (trees without links).
void RemoveTrueTree(const std::u16string& root);

// A true name or path in UTF-8, for failure messages.
std::string Utf8(const std::u16string& text);

// Files and directories that a Windows test makes on the real file system, and takes away.
#pragma once
#include <string>
#include <vector>

// "<temp>\kestrel-<name>-<process id>\", made if it is not there yet; "" where the
// temporary folder is unknown.
std::string MakeTempDirectory(const std::string& name);

// Writes content to path, replacing any file there; a failed assertion where that fails.
void WriteTestFile(const std::string& path, const std::string& content);

// The whole content of path; "" when it cannot be read.
std::string ReadTestFile(const std::string& path);

// The names in dir (ending in a backslash), sorted, "." and ".." left out.
std::vector<std::string> TestFileNames(const std::string& dir);

// Removes dir (ending in a backslash) and everything below it. Only for trees without
// links: under Wine, DeleteFileA on a link to a file deletes the target.
void RemoveTestTree(const std::string& dir);

// Temporary trees, archives made of them, and lhasa's view of those archives.
#pragma once
#include <string>
#include <vector>

#include "unlha32/lzh_writer.h"

// Names on disk are UTF-8, as Linux (and Wine) keep them; in the archive, and so in
// what lhasa extracts, they are code page 932 bytes.
struct TreeFile {
    std::string path;       // relative, '/' between components; ends in '/' for a directory
    std::string bytes;
};

// A fresh directory under the system's temporary directory, removed by the destructor.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
};

void WriteTree(const std::string& root, const std::vector<TreeFile>& files);
// Every file and directory below root, sorted, directories ending in '/'.
std::vector<TreeFile> ReadTree(const std::string& root);
std::string ReadWhole(const std::string& path);
// The code page 932 bytes of a UTF-8 text (what the archive holds for a name).
std::string Cp932(const std::string& utf8);
bool Exists(const std::string& path);

// Runs a shell command; its exit status and (stdout and stderr) text.
int RunCommand(const std::string& command, std::string* output);
std::string Quote(const std::string& s);

// Bytes: n pseudo-random (incompressible), and text that repeats with variation.
std::string RandomBytes(size_t n, unsigned seed);
std::string RepetitiveText(size_t n);

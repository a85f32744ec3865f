#include "ops/archive_cmdline.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/cp932.h"
#include "engine/path932.h"

namespace {

// path without its closing backslash, except a drive root's.
std::string DirectoryText(const char* path) {
    std::string p = path;
    TrimTrailingBackslash932(&p[0]);
    p.resize(std::strlen(p.c_str()));
    return p;
}

}  // namespace

int ProposeArchiveName(const char* path, char* name, size_t size) {
    std::string proposed;
    std::string dir = DirectoryText(path);
    const char* component = LastComponent932(dir.c_str());
    if (*component == '\0' && component != dir.c_str()) {
        // Only a root keeps its closing backslash.
        proposed = std::string(1, path[0]) + ".lzh";
    } else {
        // Cut at the first dot; a dot is never the second byte of a character.
        const char* c = component;
        while (*c && *c != '.') c = NextChar932(c);
        proposed = std::string(component, c) + ".lzh";
    }
    if (proposed.size() + 1 > size) {
        if (size) name[0] = '\0';
        return -1;
    }
    std::memcpy(name, proposed.c_str(), proposed.size() + 1);
    return 0;
}

// A quotation mark is never the second byte of a double-byte character.
bool QuotablePath(const char* path) { return std::strchr(path, '"') == nullptr; }

int BuildArchiveCommandLine(const char* workDir, const char* archive, const char* directory, char* line,
                            size_t size) {
    std::string dir = DirectoryText(directory);
    std::string text = std::string(" a -r2xw\"") + workDir + "\" \"" + archive + "\" \"" + dir + "\"";
    bool quotable = QuotablePath(workDir) && QuotablePath(archive) && QuotablePath(directory);
    // A line cut short would name another archive or directory: it is not made at all.
    if (!quotable || text.size() + 1 > size) {
        if (size) line[0] = '\0';
        return -1;
    }
    std::memcpy(line, text.c_str(), text.size() + 1);
    return 0;
}

#include "ops/archive_cmdline.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/cp932.h"

namespace {

bool IsRootPath(const char* path) {
    size_t n = std::strlen(path);
    return n >= 2 && path[n - 2] == ':';
}

// path without its trailing backslash (a real one, not the trail byte of a character).
std::string WithoutTrailingBackslash(const char* path) {
    std::string p = path;
    const char* last = FindLastChar932(path, '\\');
    if (last && last[1] == '\0') p.pop_back();
    return p;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int ProposeArchiveName(const char* path, char* name, size_t size) {
    std::string proposed;
    if (IsRootPath(path)) {
        proposed = std::string(1, path[0]) + ".lzh";
    } else {
        std::string p = WithoutTrailingBackslash(path);
        const char* last = FindLastChar932(p.c_str(), '\\');
        const char* component = last ? last + 1 : p.c_str();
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

int BuildArchiveCommandLine(const char* workDir, const char* archive, const char* directory, char* line,
                            size_t size) {
    std::string dir = IsRootPath(directory) ? std::string(directory) : WithoutTrailingBackslash(directory);
    std::string text = std::string(" a -r2xw") + workDir + " \"" + archive + "\" \"" + dir + "\"";
    // A line cut short would name another archive or directory: it is not made at all.
    if (text.size() + 1 > size) {
        if (size) line[0] = '\0';
        return -1;
    }
    std::memcpy(line, text.c_str(), text.size() + 1);
    return 0;
}

bool PathInsideDirectory(const char* file, const char* directory) {
    std::string dir = WithoutTrailingBackslash(directory) + "\\";
    const char* f = file;
    const char* d = dir.c_str();
    while (*d) {
        const char* fn = NextChar932(f);
        const char* dn = NextChar932(d);
        if (fn - f != dn - d) return false;
        if (dn - d == 1) {
            if (UpperAscii(*f) != UpperAscii(*d)) return false;
        } else if (std::memcmp(f, d, static_cast<size_t>(dn - d)) != 0) {
            return false;
        }
        f = fn;
        d = dn;
    }
    return *f != '\0';
}

#include "shell/start_args.h"
#include "engine/path932.h"
#include <cstring>

namespace {

void ApplyOption(const char* arg, StartArguments* out) {
    switch (arg[1]) {
    case 'A': case 'a': out->driveRatio = true; break;
    case 'E': case 'e': out->extensionMode = true; break;
    case 'F': case 'f': out->flash = true; break;
    case 'I': case 'i': out->iconise = true; break;
    default: break;
    }
}

// Accepts only drive-letter absolute paths that fit the buffer.
// A quoted path ending in a backslash reaches us as D:\DATA" (the runtime reads \" as a
// quote), and pasted paths often carry blanks: both are dropped from the ends.
bool TakeDirectory(const char* arg, StartArguments* out) {
    while (*arg == ' ' || *arg == '"') ++arg;
    size_t length = std::strlen(arg);
    while (length > 0 && (arg[length - 1] == ' ' || arg[length - 1] == '"')) --length;
    if (length >= sizeof out->directory) return false;
    std::memcpy(out->directory, arg, length);
    out->directory[length] = '\0';
    TrimTrailingBackslash932(out->directory);
    if (length < 3 || out->directory[1] != ':' || out->directory[2] != '\\') {
        out->directory[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

void ParseStartArguments(int argc, const char* const* argv, StartArguments* out) {
    std::memset(out, 0, sizeof *out);
    bool directorySeen = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '/') {
            ApplyOption(arg, out);
        } else if (!directorySeen) {
            directorySeen = true;
            out->hasDirectory = TakeDirectory(arg, out);
        }
    }
}

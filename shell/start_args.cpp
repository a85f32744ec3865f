#include "shell/start_args.h"
#include "engine/true_paths.h"
#include <cstring>

namespace {

void ApplyOption(const TrueText& arg, StartArguments* out) {
    switch (arg.size() > 1 ? arg[1] : u'\0') {
    case u'A': case u'a': out->driveRatio = true; break;
    case u'E': case u'e': out->extensionMode = true; break;
    case u'F': case u'f': out->flash = true; break;
    case u'I': case u'i': out->iconise = true; break;
    default: break;
    }
}

// Accepts only drive-letter absolute paths whose text fits the buffer.
// A quoted path ending in a backslash reaches us as D:\DATA" (the runtime reads \" as a
// quote), and pasted paths often carry blanks: both are dropped from the ends.
bool TakeDirectory(const TrueText& arg, StartArguments* out) {
    size_t begin = 0, end = arg.size();
    while (begin < end && (arg[begin] == u' ' || arg[begin] == u'"')) ++begin;
    while (end > begin && (arg[end - 1] == u' ' || arg[end - 1] == u'"')) --end;
    TrueText directory = arg.substr(begin, end - begin);
    bool lossy = false;
    if (TextOfTruePath(directory, &lossy).size() >= sizeof out->text) return false;
    TrimTrueBackslash(&directory);
    if (directory.size() < 3 || directory[1] != u':' || directory[2] != u'\\') return false;
    const std::string text = TextOfTruePath(directory, &lossy);
    out->directory = directory;
    std::memcpy(out->text, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

void ParseStartArguments(const std::vector<TrueText>& args, StartArguments* out) {
    *out = StartArguments();
    bool directorySeen = false;
    for (const TrueText& arg : args) {
        if (!arg.empty() && arg[0] == u'/') {
            ApplyOption(arg, out);
        } else if (!directorySeen) {
            directorySeen = true;
            out->hasDirectory = TakeDirectory(arg, out);
        }
    }
}

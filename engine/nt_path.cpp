#include "engine/nt_path.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A path of plain names from start: no "." or ".." part, no forward slash, no empty part.
bool IsPlainFrom(const TrueText& path, size_t start) {
    size_t part = start;
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && path[i] == u'/') return false;
        if (i < path.size() && path[i] != u'\\') continue;
        size_t n = i - part;
        if (n == 0 && i < path.size()) return false;
        if (IsDotName(path.data() + part, n)) return false;
        part = i + 1;
    }
    return true;
}

// A directory's path closes without a backslash, except the root of a drive.
TrueText Prefixed(TrueText path, bool drive) {
    if (path.size() > 3 && path.back() == u'\\') path.pop_back();
    return drive ? u"\\??\\" + path : u"\\??\\UNC\\" + path.substr(2);
}

}  // namespace

bool NtPathOfPlain(const TrueText& path, TrueText* nt) {
    if (path.compare(0, 4, u"\\\\?\\") == 0) {
        *nt = u"\\??\\" + path.substr(4);
        return true;
    }
    bool drive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\' && IsPlainFrom(path, 3);
    bool network = path.size() > 2 && path[0] == u'\\' && path[1] == u'\\' && IsPlainFrom(path, 2);
    if (!drive && !network) return false;
    *nt = Prefixed(path, drive);
    return true;
}

TrueText NtPathOfResolved(const TrueText& full) {
    bool drive = full.size() >= 3 && full[1] == u':' && IsSeparator(full[2]);
    bool network = full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1]);
    if (!drive && !network) return TrueText();
    return Prefixed(full, drive);
}

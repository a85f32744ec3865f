/*
 * Checks single listed names and takes whole paths apart, working on the text alone: nothing here
 * asks the file system or keeps state between calls. IsPlainTruePath brings most of it together:
 * TrueRootLength finds where the names begin, and each part after that goes through IsOwnTrueName.
 * The functions that take a TrueText pointer change the path in place.
 */
#include "engine/true_name.h"

// The length is tested first, so name[1] is read only when there are two units.
bool IsDotName(const char16_t* name, size_t units) {
    return (units == 1 || units == 2) && name[0] == u'.' && (units == 1 || name[1] == u'.');
}

bool IsOwnTrueName(const char16_t* name, size_t units) {
    if (units == 0 || IsDotName(name, units)) return false;
    for (size_t i = 0; i < units; ++i) {
        char16_t c = name[i];
        if (c < 0x20) return false;
        switch (c) {
        case u'\\': case u'/': case u':': case u'*': case u'?':
        case u'"': case u'<': case u'>': case u'|':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool HostLacksName(const char16_t* name, size_t units) {
    for (size_t i = 0; i < units; ++i)
        if (name[i] == u'\uFFFD') return true;
    return false;
}

char16_t FoldAsciiUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

TrueText JoinTrue(const TrueText& dir, const TrueText& name, char16_t separator) {
    TrueText joined = dir;
    if (joined.empty() || joined.back() != separator) joined.push_back(separator);
    return joined + name;
}

TrueText LastTrueName(const TrueText& path, char16_t separator) {
    size_t at = path.find_last_of(separator);
    return at == TrueText::npos ? path : path.substr(at + 1);
}

void AppendTrueBackslash(TrueText* path) {
    if (path->empty() || path->back() != u'\\') path->push_back(u'\\');
}

bool IsTrueDriveRoot(const TrueText& path) { return path.size() == 3 && path[1] == u':' && path[2] == u'\\'; }

void TrimTrueBackslash(TrueText* path) {
    if (!path->empty() && path->back() == u'\\' && !IsTrueDriveRoot(*path)) path->pop_back();
}

// The closing backslash goes first, or the search would find it again: "C:\a\b\" becomes "C:\a\b"
// and then "C:\a\". A drive root and a name without a backslash stay as they are.
void CutTrueToParent(TrueText* path) {
    TrimTrueBackslash(path);
    if (IsTrueDriveRoot(*path)) return;
    size_t slash = path->find_last_of(u'\\');
    if (slash != TrueText::npos) path->resize(slash + 1);
}

// Examples: "C:\a" gives 3, "\\?\C:\a" gives 4 + 3 = 7, and "\\srv\share\x" gives 12, just past
// the backslash after the share.
size_t TrueRootLength(const TrueText& path) {
    size_t at = path.compare(0, 4, u"\\\\?\\") == 0 ? 4 : 0;
    if (path.size() >= at + 3 && FoldAsciiUnit(path[at]) >= u'a' && FoldAsciiUnit(path[at]) <= u'z' &&
        path[at + 1] == u':' && path[at + 2] == u'\\')
        return at + 3;
    size_t server;
    if (at == 4 && path.compare(4, 4, u"UNC\\") == 0) server = 8;
    else if (at == 0 && path.compare(0, 2, u"\\\\") == 0) server = 2;
    else return 0;
    size_t slash = path.find(u'\\', server);
    // An empty server or share name is no root, and neither is a share without its closing
    // backslash.
    if (slash == TrueText::npos || slash == server) return 0;
    size_t share = path.find(u'\\', slash + 1);
    if (share == TrueText::npos || share == slash + 1) return 0;
    return share + 1;
}

bool IsPlainTruePath(const TrueText& path) {
    size_t start = TrueRootLength(path);
    if (start == 0 || start >= path.size()) return false;
    // The loop runs one step past the end so that the last name is checked too. A doubled or
    // closing backslash leaves a part of no units, which IsOwnTrueName refuses, so "C:\a\" is not
    // plain.
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'\\') continue;
        if (!IsOwnTrueName(path.data() + start, i - start)) return false;
        start = i + 1;
    }
    return true;
}

#include "engine/file_system.h"

const FsOps* Fs = nullptr;

bool IsOwnTrueName(const char16_t* name, size_t units) {
    if (units == 0) return false;
    if (name[0] == u'.' && (units == 1 || (units == 2 && name[1] == u'.'))) return false;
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

uint32_t ReachedOther(const char16_t* name, size_t units, uint64_t listedId, uint64_t reachedId) {
    if (listedId == 0 || reachedId == listedId) return 0;
    return HostLacksName(name, units) ? uint32_t{ErrorNoUnicodeTranslation} : uint32_t{ErrorFileInvalid};
}

bool FsAncestry::Holds(const FsIdentity& identity) const {
    for (const FsIdentity& a : chain_)
        if (a == identity) return true;
    return false;
}

namespace {

bool IsDriveRoot(const TrueText& path) { return path.size() == 3 && path[1] == u':' && path[2] == u'\\'; }

}  // namespace

void TrimTrueBackslash(TrueText* path) {
    if (!path->empty() && path->back() == u'\\' && !IsDriveRoot(*path)) path->pop_back();
}

void CutTrueToParent(TrueText* path) {
    TrimTrueBackslash(path);
    if (IsDriveRoot(*path)) return;
    size_t slash = path->find_last_of(u'\\');
    if (slash != TrueText::npos) path->resize(slash + 1);
}

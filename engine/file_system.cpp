/*
 * Holds the file system table in force, checks by file id that an opened entry is the listed one,
 * and searches a walk's open ancestors.
 */
#include "engine/file_system.h"

const FsOps* Fs = nullptr;

uint32_t ReachedOther(const char16_t* name, size_t units, uint64_t listedId, uint64_t reachedId) {
    if (listedId == 0 || reachedId == listedId) return 0;
    return HostLacksName(name, units) ? uint32_t{ErrorNoUnicodeTranslation} : uint32_t{ErrorFileInvalid};
}

bool FsAncestry::Holds(const FsIdentity& identity) const {
    for (const FsIdentity& a : chain_)
        if (a == identity) return true;
    return false;
}

#include "ops/win32/link_removal.h"
#include "engine/win32/win32_file_system.h"
#include "engine/win32/wine_linux.h"
#include "ops/delete_tree.h"
#include <windows.h>
#include <string>

namespace {

// A directory of dir's on another mount than dir: a folder another file system is mounted on.
bool MountedOn(const LinuxDescriptor& dir, const LinuxEntry& entry) {
    LinuxEntry self = {};
    return (entry.mode & LinuxModeKind) == LinuxModeDirectory && dir.Examine(&self) == 0 &&
           MountNumber(self) != MountNumber(entry);
}

// The Linux name a true name stands for as it is, "" when none.
std::string LinuxNameOf(const char16_t* name) {
    std::string bytes;
    return LinuxName(name, &bytes) ? bytes : std::string();
}

}  // namespace

int CheckLink(FsNode* directory, const char16_t* name, uint32_t listed, bool listedAlone, uint64_t* identity,
              bool* byBytes, uint32_t* error) {
    *identity = 0;
    *byBytes = false;
    *error = 0;
    // Elsewhere the entry's own handle, opened without following, shows the reparse bit.
    if (!RunningUnderWine()) return (listed & AttrReparsePoint) ? LinkEntry : PlainEntry;
    const LinuxDescriptor& dir = Win32NodeLinuxSide(directory);
    std::string linuxName;
    LinuxEntry st = {};
    *error = listedAlone ? dir.ExamineListedAlone(name, &linuxName, &st) : dir.Examine(name, &linuxName, &st);
    if (*error != 0) {
        if (!(listed & AttrReparsePoint)) return LinkUnknown;
        // Removed as the link it was listed as, or left with the removal's own error.
        *error = 0;
        return LinkEntry;
    }
    bool foundByBytes = linuxName != LinuxNameOf(name);
    if ((st.mode & LinuxModeKind) == LinuxModeLink) {
        // The removal of a link goes by the name's own bytes.
        if (!foundByBytes) return LinkEntry;
        *error = ERROR_NO_UNICODE_TRANSLATION;
        return LinkUnknown;
    }
    if (listed & AttrReparsePoint) {
        // Wine lists a folder another device is mounted on as it lists a link to a
        // directory; it is no link to remove, and is left as rm --one-file-system leaves it.
        *error = MountedOn(dir, st) ? uint32_t{ErrorOtherFileSystem} : uint32_t{ERROR_FILE_INVALID};
        return LinkUnknown;
    }
    *identity = st.inode;
    *byBytes = foundByBytes;
    return PlainEntry;
}

uint32_t RemoveLink(FsNode* directory, const char16_t* name, FsNode* node) {
    if (!RunningUnderWine()) {
        // The handles are the Win32 table's, whatever table the deletion was given wraps it.
        static const FsOps files = Win32FileSystem();
        FsNode* own = node;
        if (!own) {
            if (uint32_t error = files.Open(directory, name, FsExamine | FsRemove, &own)) return error;
            FsInfo info = {};
            uint32_t error = files.Query(own, &info);
            if (!error && !(info.attributes & AttrReparsePoint)) error = ERROR_FILE_INVALID;
            if (error) {
                files.Close(own);
                return error;
            }
        }
        uint32_t error = files.Remove(own);
        if (!node) files.Close(own);
        return error;
    }
    const LinuxDescriptor& dir = Win32NodeLinuxSide(directory);
    std::string linuxName;
    // Still a link at that name: unlinkat would as readily remove a file put there since.
    LinuxEntry st = {};
    if (uint32_t error = dir.Examine(name, &linuxName, &st)) return error;
    if ((st.mode & LinuxModeKind) != LinuxModeLink) return ERROR_FILE_INVALID;
    return dir.Unlink(linuxName, false);
}

uint32_t EnsureGoneUnderWine(FsNode* directory, const char16_t* name, bool byBytes, const FsInfo& removed) {
    const LinuxDescriptor& dir = Win32NodeLinuxSide(directory);
    std::string linuxName;
    LinuxEntry st = {};
    // Only the form the check reached: the other is another entry's, a twin the listing
    // showed beside it or one put there since, and never ours to remove.
    uint32_t error = byBytes ? dir.ExamineUndecodable(name, &linuxName, &st) : dir.Examine(name, &linuxName, &st);
    if (error == ERROR_FILE_NOT_FOUND) return 0;
    if (error) return error;
    // Another entry holds the name now, put there after the check: it stays, and is named.
    bool isDirectory = (st.mode & LinuxModeKind) == LinuxModeDirectory;
    if (st.inode != removed.fileIndex || isDirectory != ((removed.attributes & AttrDirectory) != 0))
        return ERROR_FILE_INVALID;
    return dir.Unlink(linuxName, isDirectory);
}

uint32_t RemoveOddName(FsNode* directory, const char16_t* name, uint64_t listedId) {
    // Only a host lists such a name; elsewhere nothing reaches it.
    if (!RunningUnderWine()) return ERROR_INVALID_NAME;
    const LinuxDescriptor& dir = Win32NodeLinuxSide(directory);
    std::string linuxName;
    LinuxEntry st = {};
    if (uint32_t error = dir.Examine(name, &linuxName, &st)) return error;
    uint32_t kind = st.mode & LinuxModeKind;
    if (MountedOn(dir, st)) return ErrorOtherFileSystem;
    // Still the entry listed; a link is listed with its target's id, and goes as a link.
    if (kind != LinuxModeLink && listedId != 0 && st.inode != listedId) return ERROR_FILE_INVALID;
    uint32_t error = dir.Unlink(linuxName, kind == LinuxModeDirectory);
    // Nothing in such a directory can be reached to empty it.
    return kind == LinuxModeDirectory && error == ERROR_DIR_NOT_EMPTY ? uint32_t{ERROR_INVALID_NAME} : error;
}

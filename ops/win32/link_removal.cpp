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

namespace {

// The entry a name holds is the one checked: the same inode, of the same kind.
bool IsEntryChecked(const LinuxEntry& st, const FsInfo& checked) {
    bool directory = (st.mode & LinuxModeKind) == LinuxModeDirectory;
    return st.inode == checked.fileIndex && directory == ((checked.attributes & AttrDirectory) != 0);
}

// A name of the directory that no entry of it is likely to have, the deletion's own
// while it looks at the entry there: a number of this process's and a count.
std::string AsideName() {
    static unsigned count = 0;
    return ".kestrel-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
}

// Removes the name of dir while it holds the entry checked; 1006 when another holds it.
uint32_t RemoveIfChecked(const LinuxDescriptor& dir, const std::string& name, const FsInfo& checked) {
    LinuxEntry st = {};
    if (uint32_t error = dir.Examine(name, &st)) return error;
    if (!IsEntryChecked(st, checked)) return ERROR_FILE_INVALID;
    return dir.Unlink(name, (st.mode & LinuxModeKind) == LinuxModeDirectory);
}

}  // namespace

uint32_t EnsureGoneUnderWine(FsNode* directory, const char16_t* name, bool byBytes, const FsInfo& removed) {
    const LinuxDescriptor& dir = Win32NodeLinuxSide(directory);
    std::string linuxName;
    // Only the form the check reached: the other is another entry's, a twin the listing
    // showed beside it or one put there since, and never ours to remove.
    if (byBytes) {
        LinuxEntry st = {};
        uint32_t error = dir.ExamineUndecodable(name, &linuxName, &st);
        if (error == ERROR_FILE_NOT_FOUND) return 0;
        if (error) return error;
    } else if (!LinuxName(name, &linuxName)) {
        return ERROR_INVALID_NAME;
    }
    // Between a look at a name and its removal another program could exchange the entry
    // there for one of its own (renameat2 RENAME_EXCHANGE), which unlinkat would then
    // take. So the entry is first moved to a name of the deletion's own, and looked at and
    // removed there: a swap of its own name then meets nothing, and only one of the new
    // name could still get between.
    std::string aside;
    uint32_t error = ERROR_ALREADY_EXISTS;
    for (unsigned attempt = 0; attempt < 4 && error == ERROR_ALREADY_EXISTS; ++attempt) {
        aside = AsideName();
        error = dir.RenameUnlessTaken(linuxName, aside);
    }
    if (error == ERROR_FILE_NOT_FOUND) return 0;
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED) {
        // A file system that cannot rename so: the look at the name itself is the last one.
        error = RemoveIfChecked(dir, linuxName, removed);
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    if (error) return error;
    error = RemoveIfChecked(dir, aside, removed);
    if (!error) return 0;
    // What stays (another entry than the one checked, a directory not empty) gets its
    // name back, unless another entry has taken that name meanwhile: then it stays under
    // the new name, which the re-listing of its directory names.
    uint32_t back = dir.RenameUnlessTaken(aside, linuxName);
    return back ? back : error;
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

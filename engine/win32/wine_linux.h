// The Linux side under Wine: what no Windows call shows (a Linux symbolic link as
// itself, a mount, a name Windows cannot hold), asked through the Linux descriptor
// behind a handle. Only under Wine on Linux: ntdll's wine_server_handle_to_fd gives the
// descriptor, and the i386 system calls are made directly, since no Windows library
// offers them. Everything of that kind stays in this file and its source.
#pragma once
#include <cstdint>
#include <string>

// True when running under Wine.
bool RunningUnderWine();

// What a Linux name holds, not followed (but mounts are: a mount point shows the root
// mounted there).
struct LinuxEntry {
    uint32_t mode;       // the kind in the bits of LinuxModeKind
    uint64_t inode;
    uint64_t mount;      // the mount's number; 0 when the kernel does not tell it
    uint64_t device;
};

enum : uint32_t { LinuxModeKind = 0170000, LinuxModeLink = 0120000, LinuxModeDirectory = 0040000 };

// A number of the mount an entry lies on, which only compares: the kernel's mount id, or
// where it tells none, one made of the device.
inline uint64_t MountNumber(const LinuxEntry& entry) { return entry.mount ? entry.mount : entry.device + 1; }

// The Linux descriptor of an entry's Win32 handle (Win32NodeHandle of an entry the
// Win32 file system opened), closed with the object.
class LinuxDescriptor {
public:
    explicit LinuxDescriptor(void* handle);
    ~LinuxDescriptor();
    LinuxDescriptor(const LinuxDescriptor&) = delete;
    LinuxDescriptor& operator=(const LinuxDescriptor&) = delete;

    // 0, or why there is none (not under Wine on Linux, or the handle has none).
    uint32_t error() const { return error_; }

    // The entry itself.
    uint32_t Examine(LinuxEntry* entry) const;
    // What the name of this directory holds.
    uint32_t Examine(const std::string& name, LinuxEntry* entry) const;
    // The same for a true name, whose Linux name goes to linuxName.
    uint32_t Examine(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const;
    // The same for a name its listing shows once: one listed with U+FFFD for bytes that
    // are no UTF-8, which its UTF-8 form does not reach, is found by those bytes (none
    // when two names are listed so, which the listed name cannot tell apart).
    uint32_t ExamineListedAlone(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const;
    // The same by those bytes alone: ERROR_FILE_NOT_FOUND when no name is listed so,
    // ERROR_FILE_INVALID when more than one is.
    uint32_t ExamineUndecodable(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const;
    // Removes the name of this directory (an empty directory with directory set).
    uint32_t Unlink(const std::string& name, bool directory) const;
    // Gives the entry from of this directory the name to, only while no entry has that
    // name (renameat2 RENAME_NOREPLACE): ERROR_ALREADY_EXISTS when one has;
    // ERROR_INVALID_PARAMETER or ERROR_CALL_NOT_IMPLEMENTED where the file system or the
    // kernel cannot rename so.
    uint32_t RenameUnlessTaken(const std::string& from, const std::string& to) const;

private:
    int fd_ = -1;
    uint32_t error_ = 0;
};

// The Linux name of a true name: Wine holds Linux names as UTF-8. False for a name with
// a lone surrogate, which names nothing.
bool LinuxName(const char16_t* name, std::string* out);

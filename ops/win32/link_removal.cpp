#include "ops/win32/link_removal.h"
#include "engine/host.h"
#include "engine/win32/win32_file_system.h"
#include "ops/delete_tree.h"
#include <windows.h>
#include <string>

// Only under Wine on Linux: ntdll's wine_server_handle_to_fd gives the Linux descriptor
// behind a handle, and the i386 system calls are made directly, since no Windows
// library offers them. Everything of that kind stays in this file.
namespace {

typedef LONG(CDECL* HandleToFdFn)(HANDLE, unsigned int, int*, unsigned int*);

enum : long {
    SysClose = 6,
    SysFstatat64 = 300,
    SysUnlinkat = 301,
    AtSymlinkNoFollow = 0x100,
    AtRemoveDirectory = 0x200,
};

enum : long { Enoent = 2, Ebusy = 16, Enotdir = 20, Erofs = 30, Enametoolong = 36, Enosys = 38, Enotempty = 39 };

enum : uint32_t { ModeMask = 0170000, ModeLink = 0120000, ModeDirectory = 0040000 };

// struct stat64 of the i386 Linux kernel.
struct LinuxStat64 {
    uint64_t dev;
    uint32_t pad1, shortInode, mode, links, uid, gid;
    uint64_t rdev;
    uint32_t pad2;
    int64_t size;
    uint32_t blockSize;
    uint64_t blocks;
    uint32_t times[6];
    uint64_t inode;
} __attribute__((packed));
static_assert(sizeof(LinuxStat64) == 96, "the kernel's struct stat64");

long SystemCall(long number, long a, long b, long c, long d) {
    long args[4] = {a, b, c, d};
    long result;
    // ebx is the PIC register and esi may be in use: both are saved around the call.
    __asm__ volatile("push %%ebx\n\tpush %%esi\n\tmov 0(%%edi), %%ebx\n\tmov 4(%%edi), %%ecx\n\t"
                     "mov 8(%%edi), %%edx\n\tmov 12(%%edi), %%esi\n\tint $0x80\n\tpop %%esi\n\tpop %%ebx"
                     : "=a"(result)
                     : "0"(number), "D"(args)
                     : "ecx", "edx", "memory");
    return result;
}

HandleToFdFn HandleToFd() {
    static const HandleToFdFn toFd = reinterpret_cast<HandleToFdFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_server_handle_to_fd")));
    return toFd;
}

uint32_t ErrorOfErrno(long error) {
    switch (error) {
    case Enoent: return ERROR_FILE_NOT_FOUND;
    case Enotdir: return ERROR_PATH_NOT_FOUND;
    case Ebusy: return ERROR_SHARING_VIOLATION;
    case Erofs: return ERROR_WRITE_PROTECT;
    case Enametoolong: return ERROR_FILENAME_EXCED_RANGE;
    case Enotempty: return ERROR_DIR_NOT_EMPTY;
    case Enosys: return ERROR_CALL_NOT_IMPLEMENTED;
    default: return ERROR_ACCESS_DENIED;   // EACCES, EPERM, EISDIR and the rest
    }
}

// The Linux descriptor of a directory opened through Fs, closed with the object.
class LinuxDirectory {
public:
    explicit LinuxDirectory(FsNode* directory) {
        HandleToFdFn toFd = HandleToFd();
        unsigned int options = 0;
        if (!toFd) error_ = ERROR_CALL_NOT_IMPLEMENTED;
        else if (toFd(static_cast<HANDLE>(Win32NodeHandle(directory)), FILE_LIST_DIRECTORY, &fd_, &options) != 0)
            error_ = ERROR_INVALID_HANDLE;
    }
    ~LinuxDirectory() {
        if (fd_ >= 0) SystemCall(SysClose, fd_, 0, 0, 0);
    }
    LinuxDirectory(const LinuxDirectory&) = delete;
    LinuxDirectory& operator=(const LinuxDirectory&) = delete;

    uint32_t error() const { return error_; }

    // What the name holds, not followed.
    uint32_t Examine(const std::string& name, LinuxStat64* st) const {
        long r = SystemCall(SysFstatat64, fd_, reinterpret_cast<long>(name.c_str()), reinterpret_cast<long>(st),
                            AtSymlinkNoFollow);
        return r < 0 ? ErrorOfErrno(-r) : 0;
    }
    uint32_t Unlink(const std::string& name, bool directory) const {
        long flags = directory ? long{AtRemoveDirectory} : 0;
        long r = SystemCall(SysUnlinkat, fd_, reinterpret_cast<long>(name.c_str()), flags, 0);
        return r < 0 ? ErrorOfErrno(-r) : 0;
    }

private:
    int fd_ = -1;
    uint32_t error_ = 0;
};

// The Linux name of a true name: Wine holds Linux names as UTF-8.
bool LinuxName(const char16_t* name, std::string* out) {
    const DWORD ErrInvalidChars = 0x80;   // WC_ERR_INVALID_CHARS: a lone surrogate names nothing
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(name);
    int n = WideCharToMultiByte(CP_UTF8, ErrInvalidChars, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return false;
    out->assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, ErrInvalidChars, wide, -1, &(*out)[0], n, nullptr, nullptr);
    out->resize(static_cast<size_t>(n) - 1);
    return true;
}

}  // namespace

bool RunningUnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

int CheckLink(FsNode* directory, const char16_t* name, uint32_t listed, uint64_t* identity, uint32_t* error) {
    *identity = 0;
    *error = 0;
    if (listed & AttrReparsePoint) return LinkEntry;
    // Elsewhere the entry's own handle, opened without following, shows the reparse bit.
    if (!RunningUnderWine()) return PlainEntry;
    LinuxDirectory dir(directory);
    std::string linuxName;
    LinuxStat64 st = {};
    if (!(*error = dir.error()) && !LinuxName(name, &linuxName)) *error = ERROR_INVALID_NAME;
    if (!*error) *error = dir.Examine(linuxName, &st);
    if (*error) return LinkUnknown;
    *identity = st.inode;
    return (st.mode & ModeMask) == ModeLink ? LinkEntry : PlainEntry;
}

uint32_t RemoveLink(FsNode* directory, const char16_t* name, FsNode* node) {
    if (!RunningUnderWine()) {
        FsNode* own = node;
        if (!own) {
            if (uint32_t error = Fs->Open(directory, name, FsExamine | FsRemove, &own)) return error;
            FsInfo info = {};
            uint32_t error = Fs->Query(own, &info);
            if (!error && !(info.attributes & AttrReparsePoint)) error = ERROR_FILE_INVALID;
            if (error) {
                Fs->Close(own);
                return error;
            }
        }
        uint32_t error = Fs->Remove(own);
        if (!node) Fs->Close(own);
        return error;
    }
    LinuxDirectory dir(directory);
    if (dir.error()) return dir.error();
    std::string linuxName;
    if (!LinuxName(name, &linuxName)) return ERROR_INVALID_NAME;
    // Still a link at that name: unlinkat would as readily remove a file put there since.
    LinuxStat64 st = {};
    if (uint32_t error = dir.Examine(linuxName, &st)) return error;
    if ((st.mode & ModeMask) != ModeLink) return ERROR_FILE_INVALID;
    return dir.Unlink(linuxName, false);
}

uint32_t EnsureGoneUnderWine(FsNode* directory, const char16_t* name, const FsInfo& removed) {
    LinuxDirectory dir(directory);
    if (dir.error()) return dir.error();
    std::string linuxName;
    if (!LinuxName(name, &linuxName)) return ERROR_INVALID_NAME;
    LinuxStat64 st = {};
    uint32_t error = dir.Examine(linuxName, &st);
    if (error == ERROR_FILE_NOT_FOUND) return 0;
    if (error) return error;
    // Another entry holds the name now: the one removed is not reached by it any more.
    if (st.inode != removed.fileIndex) return 0;
    return dir.Unlink(linuxName, (st.mode & ModeMask) == ModeDirectory);
}

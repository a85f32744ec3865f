/*
 * Reaches past Wine to the Linux kernel: a LinuxDescriptor turns a Win32 handle into a Linux
 * descriptor, and its methods make i386 system calls on names relative to it, with errors
 * translated to Win32 codes. A failed conversion is kept in error_, which each examining, removing
 * or renaming method returns before it touches fd_. Names go from UTF-16 to UTF-8 through
 * LinuxName; a name that cannot be converted back is searched for in the directory itself by
 * FindUndecodableNames. On Windows, where ntdll lacks the conversion, the methods give
 * ERROR_CALL_NOT_IMPLEMENTED.
 */
#include "engine/win32/wine_linux.h"
#include "engine/true_name.h"
#include <windows.h>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

typedef LONG(CDECL* HandleToFdFn)(HANDLE, unsigned int, int*, unsigned int*);

// The call numbers are those of the i386 table, to match int $0x80 in SystemCall; the x86-64 table
// numbers its calls differently.
enum : long {
    SysClose = 6,
    SysGetdents64 = 220,
    SysOpenat = 295,
    SysFstatat64 = 300,
    SysUnlinkat = 301,
    SysStatx = 383,
    SysRenameat2 = 353,
    RenameNoReplace = 1,
    AtSymlinkNoFollow = 0x100,
    AtRemoveDirectory = 0x200,
    AtEmptyPath = 0x1000,
    StatxBasic = 0x7FF,
    StatxMountId = 0x1000,
    OpenDirectory = 0200000,   // O_RDONLY | O_DIRECTORY
    OpenCloseOnExec = 02000000,
};

enum : long {
    Enoent = 2, Ebusy = 16, Eexist = 17, Enotdir = 20, Einval = 22, Erofs = 30, Enametoolong = 36, Enosys = 38,
    Enotempty = 39
};

// struct stat64 of the i386 Linux kernel.
struct LinuxStat64 {
    // Packed because the i386 kernel aligns 64-bit fields to 4 bytes, Windows compilers to 8: size
    // lies at offset 44 and would otherwise move to 48.
    uint64_t dev;
    uint32_t pad1, shortInode, mode, links, uid, gid;
    uint64_t rdev;
    uint32_t pad2;
    int64_t size;
    uint32_t blockSize;
    uint64_t blocks;
    uint32_t times[6];
    // The full inode number; shortInode has room for its low 32 bits only.
    uint64_t inode;
} __attribute__((packed));
static_assert(sizeof(LinuxStat64) == 96, "the kernel's struct stat64");

// struct statx, the fields read here in place.
struct LinuxStatx {
    uint32_t mask, blockSize;
    uint64_t attributes;
    uint32_t links, uid, gid;
    uint16_t mode, pad1;
    uint64_t inode, size, blocks, attributesMask;
    uint8_t times[64];
    uint32_t rdevMajor, rdevMinor, devMajor, devMinor;
    uint64_t mountId;
    // The kernel fills the whole 256 bytes, so the room after mountId must stay even though
    // nothing here reads it.
    uint8_t spare[104];
};
static_assert(sizeof(LinuxStatx) == 256, "the kernel's struct statx");

// Returns what the kernel leaves in eax: 0 or more on success, the negated error number on failure
// (-2 for Enoent). No errno is set, so callers pass -r to ErrorOfErrno.
long SystemCall(long number, long a, long b, long c, long d, long e = 0) {
    // Addresses travel as plain longs, which hides from the compiler what the kernel reads and
    // writes through them; the "memory" clobber below makes it store args and the buffers first
    // and reload them afterwards.
    long args[5] = {a, b, c, d, e};
    long result;
    // ebx is the PIC register and esi may be in use: both are saved around the call;
    // edi, which points to the arguments, takes the fifth last.
    __asm__ volatile("push %%ebx\n\tpush %%esi\n\tpush %%edi\n\tmov 0(%%edi), %%ebx\n\tmov 4(%%edi), %%ecx\n\t"
                     "mov 8(%%edi), %%edx\n\tmov 12(%%edi), %%esi\n\tmov 16(%%edi), %%edi\n\tint $0x80\n\t"
                     "pop %%edi\n\tpop %%esi\n\tpop %%ebx"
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
    case Eexist: return ERROR_ALREADY_EXISTS;
    case Einval: return ERROR_INVALID_PARAMETER;
    default: return ERROR_ACCESS_DENIED;   // EACCES, EPERM, EISDIR and the rest
    }
}

// statx where the kernel has it (with the mount's number since Linux 5.8), else stat64.
uint32_t StatAt(int fd, const char* name, long flags, LinuxEntry* entry) {
    LinuxStatx sx = {};
    long r = SystemCall(SysStatx, fd, reinterpret_cast<long>(name), flags, StatxBasic | StatxMountId,
                        reinterpret_cast<long>(&sx));
    if (r == 0) {
        entry->mode = sx.mode;
        entry->inode = sx.inode;
        // The kernel sets the mask bit only for what it filled in; without it the mount is 0,
        // which stands for unknown.
        entry->mount = (sx.mask & StatxMountId) ? sx.mountId : 0;
        // Device 8:1 becomes 0x800000001 here, while stat64 below packs the same one as 0x801, so
        // numbers from the two branches must not be compared.
        entry->device = (static_cast<uint64_t>(sx.devMajor) << 32) | sx.devMinor;
        return 0;
    }
    // Only a kernel without statx leads on to stat64; other errors are the answer about the name
    // itself.
    if (r != -Enosys) return ErrorOfErrno(-r);
    LinuxStat64 st = {};
    r = SystemCall(SysFstatat64, fd, reinterpret_cast<long>(name), reinterpret_cast<long>(&st), flags);
    if (r < 0) return ErrorOfErrno(-r);
    entry->mode = st.mode;
    entry->inode = st.inode;
    entry->mount = 0;
    entry->device = st.dev;
    return 0;
}

// struct linux_dirent64, its name following.
struct LinuxDirent64 {
    // Packed, the head takes 8 + 8 + 2 + 1 = 19 bytes, exactly where the name begins; padding
    // would make it 24 and skip the name's first five bytes.
    uint64_t inode;
    int64_t offset;
    uint16_t recordBytes;
    uint8_t type;
} __attribute__((packed));

// A Linux name that is no UTF-8 is listed with U+FFFD for its bad bytes, which the listed
// name cannot give back: the directory is read, through a descriptor of its own (the
// handle's serves Wine's listing), for the names that are listed so: how many there are
// (-1 when it cannot be read), the first in linuxName. Two the listed name cannot tell apart.
int FindUndecodableNames(int dir, const char16_t* name, std::string* linuxName) {
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(name);
    const size_t units = std::wcslen(wide);
    long fd = SystemCall(SysOpenat, dir, reinterpret_cast<long>("."), OpenDirectory | OpenCloseOnExec, 0);
    if (fd < 0) return -1;
    int found = 0;
    std::vector<char> block(32 * 1024);
    std::vector<wchar_t> decoded;
    for (;;) {
        long n = SystemCall(SysGetdents64, fd, reinterpret_cast<long>(block.data()), static_cast<long>(block.size()), 0);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const LinuxDirent64* entry = reinterpret_cast<const LinuxDirent64*>(block.data() + at);
            // A record of no length would keep the loop on the same spot for good.
            if (entry->recordBytes == 0) break;
            at += entry->recordBytes;
            const char* bytes = reinterpret_cast<const char*>(entry) + sizeof(LinuxDirent64);
            int length = static_cast<int>(std::strlen(bytes));
            // A name that is valid UTF-8 is passed over: LinuxName can produce it from the listed
            // name.
            if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0) > 0) continue;
            // Without the strict flag bad bytes decode to U+FFFD, as in the listing: the bytes 61
            // FF and 61 FE both give "a" and U+FFFD, so both match and found becomes 2.
            int got = MultiByteToWideChar(CP_UTF8, 0, bytes, length, nullptr, 0);
            if (got <= 0 || static_cast<size_t>(got) != units) continue;
            decoded.resize(static_cast<size_t>(got));
            MultiByteToWideChar(CP_UTF8, 0, bytes, length, decoded.data(), got);
            if (std::wmemcmp(decoded.data(), wide, units) != 0) continue;
            // Counting goes on after the first match, since the callers act on a name only when it
            // is the single one.
            if (++found == 1) linuxName->assign(bytes, static_cast<size_t>(length));
        }
    }
    SystemCall(SysClose, fd, 0, 0, 0);
    return found;
}

}  // namespace

bool RunningUnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

LinuxDescriptor::LinuxDescriptor(void* handle) {
    HandleToFdFn toFd = HandleToFd();
    unsigned int options = 0;
    if (!toFd) error_ = ERROR_CALL_NOT_IMPLEMENTED;
    else if (toFd(static_cast<HANDLE>(handle), 0, &fd_, &options) != 0)
        error_ = ERROR_INVALID_HANDLE;
}

// Closes the Linux descriptor alone; the Win32 handle stays with whoever opened it.
LinuxDescriptor::~LinuxDescriptor() {
    if (fd_ >= 0) SystemCall(SysClose, fd_, 0, 0, 0);
}

uint32_t LinuxDescriptor::Examine(LinuxEntry* entry) const {
    if (error_) return error_;
    // The empty name with AtEmptyPath asks about the open file itself, whatever its name leads to
    // by now.
    return StatAt(fd_, "", AtEmptyPath | AtSymlinkNoFollow, entry);
}

uint32_t LinuxDescriptor::Examine(const std::string& name, LinuxEntry* entry) const {
    if (error_) return error_;
    // A link as the last part of name is examined itself, not its target.
    return StatAt(fd_, name.c_str(), AtSymlinkNoFollow, entry);
}

uint32_t LinuxDescriptor::Examine(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const {
    if (error_) return error_;
    if (!LinuxName(name, linuxName)) return ERROR_INVALID_NAME;
    return Examine(*linuxName, entry);
}

uint32_t LinuxDescriptor::ExamineListedAlone(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const {
    uint32_t error = Examine(name, linuxName, entry);
    // The directory is read last, once the plain lookup has failed and HostLacksName agrees. With
    // no match or several, the error stays ERROR_FILE_NOT_FOUND, and linuxName may hold the first
    // of several, so it counts only when the result is 0.
    if (error == ERROR_FILE_NOT_FOUND && HostLacksName(name, std::char_traits<char16_t>::length(name)) &&
        FindUndecodableNames(fd_, name, linuxName) == 1)
        error = Examine(*linuxName, entry);
    return error;
}

uint32_t LinuxDescriptor::ExamineUndecodable(const char16_t* name, std::string* linuxName, LinuxEntry* entry) const {
    if (error_) return error_;
    int found = FindUndecodableNames(fd_, name, linuxName);
    if (found < 0) return ERROR_ACCESS_DENIED;
    // No match and several matches get different errors, so that the caller can tell a missing
    // name from an ambiguous one.
    if (found != 1) return found == 0 ? uint32_t{ERROR_FILE_NOT_FOUND} : uint32_t{ERROR_FILE_INVALID};
    return Examine(*linuxName, entry);
}

uint32_t LinuxDescriptor::Unlink(const std::string& name, bool directory) const {
    if (error_) return error_;
    // The flag must suit the entry: a plain file removed as a directory gives Enotdir, hence
    // ERROR_PATH_NOT_FOUND, and a directory that still has entries gives ERROR_DIR_NOT_EMPTY. A
    // link is removed itself.
    long flags = directory ? long{AtRemoveDirectory} : 0;
    long r = SystemCall(SysUnlinkat, fd_, reinterpret_cast<long>(name.c_str()), flags, 0);
    return r < 0 ? ErrorOfErrno(-r) : 0;
}

uint32_t LinuxDescriptor::RenameUnlessTaken(const std::string& from, const std::string& to) const {
    if (error_) return error_;
    // The kernel checks and renames in one step, so a file that appears under to in the meantime
    // is not replaced; a taken name gives ERROR_ALREADY_EXISTS.
    long r = SystemCall(SysRenameat2, fd_, reinterpret_cast<long>(from.c_str()), fd_, reinterpret_cast<long>(to.c_str()),
                        RenameNoReplace);
    return r < 0 ? ErrorOfErrno(-r) : 0;
}

bool LinuxName(const char16_t* name, std::string* out) {
    const DWORD ErrInvalidChars = 0x80;   // WC_ERR_INVALID_CHARS: a lone surrogate names nothing
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(name);
    int n = WideCharToMultiByte(CP_UTF8, ErrInvalidChars, wide, -1, nullptr, 0, nullptr, nullptr);
    // n counts the closing null: 0 is a failed conversion and 1 an empty name, both refused before
    // out is touched. A single U+00E9 gives 3, and the resize below leaves its 2 bytes.
    if (n <= 1) return false;
    out->assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, ErrInvalidChars, wide, -1, &(*out)[0], n, nullptr, nullptr);
    out->resize(static_cast<size_t>(n) - 1);
    return true;
}

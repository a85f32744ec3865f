/*
 * Lets the archive writer run on Linux by answering its two tables of function pointers with POSIX
 * calls. PosixArcFs hands out the table for paths and work files, which points to the one Files
 * builds for opening, querying, listing and reading entries. Names travel as UTF-16 and become
 * UTF-8 just before a system call, while code page 932 text is converted through iconv. Failures
 * come back as Win32 codes, with 0 for success. A work file is created and locked, written,
 * closed, and then either renamed to its target or removed.
 */
#include "unlha32/posix_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "unlha32/lzh_header.h"

namespace {

// The Win32 code nearest to errno, as the file-system table reports failures.
uint32_t CodeOf(int error) {
    // An errno without a case of its own becomes ErrorIoDevice, so a failure that set errno cannot
    // come out as 0, which callers read as success.
    switch (error) {
    case 0: return 0;
    case ENOENT: return ErrorFileNotFound;
    case ENOTDIR: return ErrorPathNotFound;
    case EACCES: case EPERM: case EROFS: return ErrorAccessDenied;
    case EEXIST: return ErrorFileExists;
    case ENOSPC: case EDQUOT: return ErrorDiskFull;
    case ENAMETOOLONG: return ErrorFilenameExcedRange;
    case ELOOP: return ErrorCantResolveFilename;
    case EISDIR: return ErrorDirectory;
    case EXDEV: return ErrorNotSameDevice;
    case EWOULDBLOCK: return ErrorSharingViolation;
    default: return ErrorIoDevice;
    }
}
// Reads errno, so it has to run before another library call can overwrite the failure.
uint32_t LastCode() { return CodeOf(errno); }

// Linux names are UTF-8; a byte that is no part of a UTF-8 character stands as the
// unit 0xDC00 + byte, which no text holds, so the name still reaches its entry.
TrueText FromUtf8(const std::string& bytes) {
    TrueText out;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length; 0 marks a byte that cannot start a character. For E8 A1
        // A8, n is 3 and c goes 0x8, 0x221, 0x8868.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + n <= bytes.size();
        for (size_t k = 1; ok && k < n; ++k) {
            unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            ok = (t >> 6) == 2;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past 0x10FFFF are refused, because ToUtf8 would
        // not give the same bytes back. C0 AF would decode to 0x2F, so it is kept as the two units
        // 0xDCC0 and 0xDCAF.
        ok = ok && !(n == 2 && c < 0x80) && !(n == 3 && c < 0x800) && !(n == 4 && (c < 0x10000 || c > 0x10FFFF)) &&
             !(c >= 0xD800 && c <= 0xDFFF);
        if (!ok) {
            // Just one byte is consumed, and decoding starts afresh at the next. Bytes below 0x80
            // always decode, so these units lie in 0xDC80 to 0xDCFF, the range ToUtf8 turns back
            // into bytes.
            out.push_back(static_cast<char16_t>(0xDC00 + b));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give 0xD83D, the
            // lower ten 0x200 give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += n;
    }
    return out;
}

// Undoes FromUtf8, so a name read from a directory opens the same entry even when its bytes were
// not valid UTF-8.
std::string ToUtf8(const char16_t* s, size_t units) {
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = s[i];
        // Pairs must be tested before single escaped bytes, since the two ranges overlap: 0xDC80
        // after 0xD83D belongs to U+1F480, but alone it stands for the byte 0x80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c - 0xDC00));   // a byte of no character, as it was
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}
std::string ToUtf8(const TrueText& s) { return ToUtf8(s.data(), s.size()); }

// One conversion through iconv; false when some input has no counterpart.
bool Convert(iconv_t cd, const char* in, size_t inBytes, std::string* out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // The descriptor is reused between calls; this clears any state an earlier conversion left in
    // it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Room enough both ways: a CP932 byte yields at most two bytes of UTF-16, and a two-byte unit
    // at most two bytes of CP932.
    out->assign(inBytes * 2 + 8, '\0');
    char* src = const_cast<char*>(in);
    char* dst = &(*out)[0];
    size_t left = inBytes, room = out->size();
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return false;
    out->resize(out->size() - room);
    return true;
}

// Opened on first use and kept. Naming the byte order matches what Utf16Bytes writes and keeps a
// byte order mark out of the result.
iconv_t ToCp932() {
    static iconv_t cd = iconv_open("CP932", "UTF-16LE");
    return cd;
}
iconv_t FromCp932() {
    static iconv_t cd = iconv_open("UTF-16LE", "CP932");
    return cd;
}

std::string Utf16Bytes(const char16_t* s, size_t units) {
    std::string bytes;
    for (size_t i = 0; i < units; ++i) {
        bytes.push_back(static_cast<char>(s[i] & 0xFF));
        bytes.push_back(static_cast<char>(s[i] >> 8));
    }
    return bytes;
}

// On failure out keeps its old value, because it is cleared only after the whole text has
// converted.
bool PosixToTrue(const char* text, TrueText* out) {
    std::string bytes;
    if (!Convert(FromCp932(), text, std::strlen(text), &bytes)) return false;
    out->clear();
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out->push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return true;
}

// Character by character: one the code page lacks (or that does not come back as
// itself) becomes one "?".
bool PosixToText(const char16_t* name, size_t units, char* text, size_t size, bool* lossy) {
    *lossy = false;
    std::string out;
    for (size_t i = 0; i < units;) {
        // A surrogate pair is taken as one character, so it costs one "?" and not two.
        size_t n = name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < units ? 2 : 1;
        std::string one;
        TrueText back;
        // ASCII is copied without iconv. Anything else must convert and come back as the same
        // units, or the text would name a different file.
        bool held = name[i] < 0x80 ? (one.assign(1, static_cast<char>(name[i])), true)
                                   : Convert(ToCp932(), Utf16Bytes(name + i, n).data(), 2 * n, &one) &&
                                         PosixToTrue(one.c_str(), &back) && back == TrueText(name + i, n);
        if (!held) {
            one = "?";
            *lossy = true;
        }
        out += one;
        i += n;
    }
    // The terminator needs a byte too. When the text does not fit, the buffer is left untouched,
    // though lossy may already be set.
    if (out.size() + 1 > size) return false;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return true;
}

// An open entry: its descriptor, and for a directory being listed its stream.
struct PosixNode {
    int fd;
    // Null until the first PosixNext; it holds a descriptor of its own, apart from fd.
    DIR* listing;
};
PosixNode* Node(FsNode* node) { return reinterpret_cast<PosixNode*>(node); }

uint32_t PosixOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    *node = nullptr;
    std::string path = ToUtf8(name, std::char_traits<char16_t>::length(name));
    // Opening a pipe for reading would wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    // A directory is never listed through a link; a file is read through one, as under Wine.
    if (access & FsList) flags |= O_DIRECTORY | (parent ? O_NOFOLLOW : 0);
    else if (!(access & FsRead)) flags = O_PATH | O_CLOEXEC | (parent ? O_NOFOLLOW : 0);
    // With a parent the name is resolved from that directory's open descriptor, so renaming a
    // directory above it during the walk does no harm. An O_PATH descriptor needs no read
    // permission on the entry, but it serves for queries only, not for reading.
    int fd = openat(parent ? Node(parent)->fd : AT_FDCWD, path.c_str(), flags);
    if (fd < 0) return LastCode();
    *node = reinterpret_cast<FsNode*>(new PosixNode{fd, nullptr});
    return 0;
}

void PosixClose(FsNode* node) {
    if (!node) return;
    // closedir closes just the duplicate made by PosixNext, so the node's own descriptor is closed
    // separately.
    if (Node(node)->listing) closedir(Node(node)->listing);
    close(Node(node)->fd);
    delete Node(node);
}

// Seconds before 1970 are clamped by FileTimeFromUnixTime. The fraction is in 100 ns units:
// 500000000 ns adds 5000000.
uint64_t FileTime(const struct timespec& t) {
    return FileTimeFromUnixTime(t.tv_sec) + static_cast<uint64_t>(t.tv_nsec / 100);
}

uint32_t AttributesOf(const struct stat& st) {
    uint32_t a = S_ISDIR(st.st_mode) ? 0x10 : 0x20;
    // A link examined as itself loses the directory or file bit. PosixNext instead follows the
    // link and adds 0x400 to the target's bits, giving 0x410 for a linked directory, which
    // AddEntries leaves out.
    if (S_ISLNK(st.st_mode)) a = 0x400;
    if (!(st.st_mode & S_IWUSR)) a |= 0x01;
    return a;
}

uint32_t PosixQuery(FsNode* node, FsInfo* info) {
    struct stat st;
    if (fstat(Node(node)->fd, &st) != 0) return LastCode();
    info->attributes = AttributesOf(st);
    // Only a regular file has a size that counts its data; for other kinds 0 is reported.
    info->size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    // struct stat holds no creation time, so the last write stands in for it.
    info->created = FileTime(st.st_mtim);
    info->accessed = FileTime(st.st_atim);
    info->written = FileTime(st.st_mtim);
    // Narrowed to 32 bits exactly as in PosixIdentify; both must stay alike for identities to
    // compare equal.
    info->volumeSerial = static_cast<uint32_t>(st.st_dev);
    info->fileIndex = static_cast<uint64_t>(st.st_ino);
    info->links = static_cast<uint32_t>(st.st_nlink);
    return 0;
}

uint32_t PosixIdentify(FsNode* node, FsIdentity* identity) {
    struct stat st;
    if (fstat(Node(node)->fd, &st) != 0) return LastCode();
    *identity = {static_cast<uint32_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return 0;
}

uint32_t PosixNext(FsNode* node, FsEntry* entry) {
    PosixNode* dir = Node(node);
    if (!dir->listing) {
        // fdopendir takes over the descriptor it is given. The duplicate leaves dir->fd usable for
        // fstatat here and for opening children.
        int copy = dup(dir->fd);
        if (copy < 0 || !(dir->listing = fdopendir(copy))) {
            if (copy >= 0) close(copy);
            return LastCode();
        }
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        struct dirent* d = readdir(dir->listing);
        if (!d) return errno ? LastCode() : 18;
        struct stat st;
        // An entry may be deleted between readdir and this call; it is then passed over.
        if (fstatat(dir->fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        uint32_t link = 0;
        if (S_ISLNK(st.st_mode)) {
            // Listed as Wine lists it: a link to a directory as a reparse point, one to
            // a file as that file, a dangling one not at all.
            if (fstatat(dir->fd, d->d_name, &st, 0) != 0) continue;
            // From here st describes the link's target, so attributes, size, times and id below
            // are the target's.
            if (S_ISDIR(st.st_mode)) link = 0x400;
        }
        TrueText name = FromUtf8(d->d_name);
        entry->attributes = AttributesOf(st) | link;
        entry->size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
        entry->created = entry->written = FileTime(st.st_mtim);
        entry->accessed = FileTime(st.st_atim);
        entry->fileId = static_cast<uint64_t>(st.st_ino);
        // The length is checked first, as the name is copied into the entry's fixed array below.
        bool fits = name.size() <= FsNameUnits &&
                    PosixToText(name.data(), name.size(), entry->text, sizeof entry->text, &entry->lossy);
        if (!fits) {
            // The entry is still returned, with an empty name and marked lossy, so that it is not
            // silently missed: AddEntries refuses lossy names.
            name.clear();
            entry->lossy = true;
            std::strcpy(entry->text, "?");
        }
        std::memcpy(entry->name, name.data(), name.size() * sizeof(char16_t));
        entry->name[name.size()] = u'\0';
        entry->nameUnits = static_cast<uint32_t>(name.size());
        return 0;
    }
}

uint32_t PosixRead(FsNode* file, void* buffer, uint32_t size, uint32_t* got) {
    for (;;) {
        ssize_t n = ::read(Node(file)->fd, buffer, size);
        // A signal that arrives before any data was read is no error; the read is simply tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        *got = n < 0 ? 0 : static_cast<uint32_t>(n);
        // Success with got at 0 means the end of the file, which is how ReadThrough knows to stop.
        return n < 0 ? LastCode() : 0;
    }
}

// st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
// bytes.
uint32_t PosixCompressedSize(FsNode* file, uint64_t* size) {
    struct stat st;
    if (fstat(Node(file)->fd, &st) != 0) return LastCode();
    *size = static_cast<uint64_t>(st.st_blocks) * 512;
    return 0;
}

// The mount's own number where the kernel tells it, else the device: a bind mount of
// the same file system then goes unseen.
uint32_t PosixMountOf(FsNode* node, uint64_t* mount) {
    struct statx sx;
    // The empty path makes statx examine the descriptor itself. The mask must be checked as well,
    // since a kernel that does not supply the mount number can still return success.
    if (statx(Node(node)->fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID)) {
        *mount = sx.stx_mnt_id;
        return 0;
    }
    struct stat st;
    if (fstat(Node(node)->fd, &st) != 0) return LastCode();
    *mount = static_cast<uint64_t>(st.st_dev);
    return 0;
}

// The library removes nothing through the table; a descriptor does not know its name.
uint32_t NotOffered(FsNode*) { return ErrorCallNotImplemented; }
uint32_t NotOffered(FsNode*, uint32_t) { return ErrorCallNotImplemented; }

const FsOps& Files() {
    static const FsOps fs = [] {
        FsOps f = {};
        f.Open = PosixOpen;
        f.Close = PosixClose;
        f.Query = PosixQuery;
        f.Identify = PosixIdentify;
        f.Next = PosixNext;
        f.Read = PosixRead;
        f.CompressedSize = PosixCompressedSize;
        // The member's type picks the overload of NotOffered, here and on the next line.
        f.Remove = NotOffered;
        f.SetAttributes = NotOffered;
        f.MountOf = PosixMountOf;
        f.ToText = PosixToText;
        f.ToTrue = PosixToTrue;
        return f;
    }();
    return fs;
}

// Lexically: "." parts dropped, ".." taking the part before it; names kept as spelt.
TrueText PosixFullPath(const TrueText& path) {
    // Splitting the UTF-8 form at "/" is sound because that byte never occurs inside a multi-byte
    // character.
    std::string p = ToUtf8(path);
    if (p.empty()) return TrueText();
    if (p[0] != '/') {
        char cwd[PATH_MAX];
        // An empty result tells the caller that no full path could be made.
        if (!getcwd(cwd, sizeof cwd)) return TrueText();
        p = std::string(cwd) + "/" + p;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // From "/srv/x", the path "../a/./b//" gives the parts srv, x, then x is dropped, then a and
    // b: "/srv/a/b". Empty parts vanish, so doubled and trailing slashes do too.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            // At the root ".." has nothing to take away and is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    // Only the root ends in a slash. ParentOf writes directories the same way, which lets Pack
    // compare the work directory with the archive's.
    return FromUtf8(full.empty() ? "/" : full);
}

// The handle behind the table's void pointer; made by PosixCreateWork and freed by PosixCloseWork.
struct WorkFile {
    int fd;
};

std::string InDir(const TrueText& dir, const TrueText& name) {
    std::string d = ToUtf8(dir);
    // For the root directory no second slash is added: "/" and "x" give "/x".
    return d + (!d.empty() && d.back() == '/' ? "" : "/") + ToUtf8(name);
}

uint32_t PosixCreateWork(const TrueText& dir, TrueText* path, void** file) {
    static uint32_t serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        TrueText name = WorkFileName(static_cast<uint32_t>(getpid()), ++serial);
        std::string full = InDir(dir, name);
        // O_EXCL makes the call fail when the name exists, so no existing file is opened or
        // overwritten; the loop then tries the next serial number.
        int fd = open(full.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return LastCode();
        // Held while the run lasts: a later run's clean-up leaves a locked work file alone.
        flock(fd, LOCK_EX);
        *path = FromUtf8(full);
        *file = new WorkFile{fd};
        return 0;
    }
    return ErrorFileExists;
}

uint32_t PosixWrite(void* file, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped until
        // all are written.
        ssize_t n = ::write(static_cast<WorkFile*>(file)->fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastCode();
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

uint32_t PosixSeek(void* file, uint64_t offset) {
    return lseek(static_cast<WorkFile*>(file)->fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? LastCode() : 0;
}

uint32_t PosixTruncate(void* file) {
    int fd = static_cast<WorkFile*>(file)->fd;
    // The cut is made at the current position, so the caller has to seek first, as Store does to
    // drop the packed bytes.
    off_t at = lseek(fd, 0, SEEK_CUR);
    return at < 0 || ftruncate(fd, at) != 0 ? LastCode() : 0;
}

uint32_t PosixCloseWork(void* file) {
    WorkFile* f = static_cast<WorkFile*>(file);
    // Synced before closing, so that a late write error is reported before Replace gives the file
    // its final name. The file is closed and the handle freed even when this fails, and the first
    // error is the one returned.
    uint32_t e = fsync(f->fd) == 0 ? 0 : LastCode();
    if (close(f->fd) != 0 && e == 0) e = LastCode();
    delete f;
    return e;
}

// Copies from in's current position to its end; out must be a handle from PosixCreateWork, since
// PosixWrite reads it as a WorkFile.
uint32_t CopyThrough(int in, void* out) {
    std::vector<char> buf(65536);
    for (;;) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastCode();
        if (n == 0) return 0;
        if (uint32_t e = PosixWrite(out, buf.data(), static_cast<size_t>(n))) return e;
    }
}

uint32_t PosixReplace(const TrueText& from, const TrueText& target) {
    std::string source = ToUtf8(from), to = ToUtf8(target);
    // Within one file system rename swaps the target in a single step, so its name never shows a
    // half-written archive.
    if (rename(source.c_str(), to.c_str()) == 0) return 0;
    if (errno != EXDEV) return LastCode();
    // Another file system: copy beside the target first, then rename there.
    size_t slash = to.find_last_of('/');
    // The slash is kept, so "/a.lzh" gives "/" and not an empty directory.
    TrueText dir = FromUtf8(slash == std::string::npos ? "." : to.substr(0, slash + 1));
    TrueText copy;
    void* out = nullptr;
    if (uint32_t e = PosixCreateWork(dir, &copy, &out)) return e;
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    uint32_t e = in < 0 ? LastCode() : CopyThrough(in, out);
    if (in >= 0) close(in);
    uint32_t closed = PosixCloseWork(out);
    // A copy counts as complete only if closing it, which includes the sync, succeeded too.
    if (e == 0) e = closed;
    // The source goes only after this rename has worked. On failure just the copy is deleted, and
    // Pack removes the source itself.
    if (e == 0 && rename(ToUtf8(copy).c_str(), to.c_str()) != 0) e = LastCode();
    if (e) unlink(ToUtf8(copy).c_str());
    else unlink(source.c_str());
    return e;
}

void PosixRemove(const TrueText& path) { unlink(ToUtf8(path).c_str()); }

void PosixRemoveStale(const TrueText& dir, const TrueText& name) {
    std::string path = InDir(dir, name);
    // O_NOFOLLOW refuses a link under this name, and O_NONBLOCK keeps a pipe from holding up the
    // open.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    // The path is looked up again once the lock is held: device and inode must match the opened
    // file, or unlink would delete another file that took the name in the meantime.
    struct stat held, now;
    // A run still going holds its lock; a link or a file of several names is no work file of ours.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
        unlink(path.c_str());
    close(fd);
}

}  // namespace

const ArcFs& PosixArcFs() {
    static const ArcFs fs = [] {
        ArcFs a = {};
        a.files = &Files();
        // LastName and ParentOf split paths at this character, so it must be the one PosixFullPath
        // writes.
        a.separator = u'/';
        a.FullPath = PosixFullPath;
        a.CreateWork = PosixCreateWork;
        a.Write = PosixWrite;
        a.Seek = PosixSeek;
        a.Truncate = PosixTruncate;
        a.CloseWork = PosixCloseWork;
        a.Replace = PosixReplace;
        a.Remove = PosixRemove;
        a.RemoveStale = PosixRemoveStale;
        return a;
    }();
    return fs;
}

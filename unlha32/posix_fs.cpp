#include "unlha32/posix_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "unlha32/lzh_header.h"

namespace {

std::string ErrnoText() { return std::strerror(errno); }

uint64_t FileTime(const struct timespec& t) {
    return FileTimeFromUnixTime(t.tv_sec) + static_cast<uint64_t>(t.tv_nsec / 100);
}

void Fill(const struct stat& st, const std::string& name, bool link, ArcFileInfo* info) {
    info->name = name;
    info->link = link;
    info->directory = !link && S_ISDIR(st.st_mode);
    info->size = info->directory ? 0 : static_cast<uint64_t>(st.st_size);
    info->modified = FileTime(st.st_mtim);
    info->created = info->modified;
    info->accessed = FileTime(st.st_atim);
    info->attributes = info->directory ? 0x10 : 0x20;
    if (!(st.st_mode & S_IWUSR)) info->attributes |= 0x01;
}

bool Stat(const std::string& path, ArcFileInfo* info, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return *error = ErrnoText(), false;
    Fill(st, path, false, info);
    return true;
}

bool List(const std::string& dir, std::vector<ArcFileInfo>* entries, std::string* error) {
    DIR* d = opendir(dir.c_str());
    if (!d) return *error = ErrnoText(), false;
    entries->clear();
    while (struct dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        std::string path = dir + (dir.back() == '/' ? "" : "/") + e->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            *error = path + ": " + ErrnoText();
            closedir(d);
            return false;
        }
        ArcFileInfo info;
        Fill(st, e->d_name, S_ISLNK(st.st_mode), &info);
        entries->push_back(info);
    }
    closedir(d);
    return true;
}

std::string FullPath(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    // Not there yet (the archive): resolve the parent and keep the name.
    size_t slash = path.find_last_of('/');
    std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!realpath(parent.c_str(), buf)) return path;
    std::string p = buf;
    return p + (p.back() == '/' ? "" : "/") + name;
}

bool SamePath(const std::string& a, const std::string& b) { return a == b; }

void* OpenRead(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) *error = ErrnoText();
    return f;
}

long Read(void* file, void* buffer, size_t size, std::string* error) {
    FILE* f = static_cast<FILE*>(file);
    size_t n = std::fread(buffer, 1, size, f);
    if (n == 0 && std::ferror(f)) return *error = ErrnoText(), -1;
    return static_cast<long>(n);
}

void CloseRead(void* file) { std::fclose(static_cast<FILE*>(file)); }

struct OutFile {
    int fd;
};

void* CreateTemp(const std::string& dir, std::string* path, std::string* error) {
    std::string pattern = dir + (!dir.empty() && dir.back() == '/' ? "" : "/") + "lzhXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return *error = ErrnoText(), nullptr;
    *path = name.data();
    return new OutFile{fd};
}

bool Write(void* file, const void* data, size_t size, std::string* error) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(static_cast<OutFile*>(file)->fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return *error = ErrnoText(), false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Seek(void* file, uint64_t offset, std::string* error) {
    if (lseek(static_cast<OutFile*>(file)->fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return *error = ErrnoText(), false;
    return true;
}

bool Truncate(void* file, std::string* error) {
    int fd = static_cast<OutFile*>(file)->fd;
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0) return *error = ErrnoText(), false;
    return true;
}

bool CloseWrite(void* file, std::string* error) {
    OutFile* f = static_cast<OutFile*>(file);
    bool ok = fsync(f->fd) == 0;
    if (!ok) *error = ErrnoText();
    if (close(f->fd) != 0 && ok) ok = false, *error = ErrnoText();
    delete f;
    return ok;
}

bool Replace(const std::string& from, const std::string& target, std::string* error) {
    if (rename(from.c_str(), target.c_str()) == 0) return true;
    if (errno != EXDEV) return *error = ErrnoText(), false;
    // Another file system: copy beside the target first, then rename there.
    size_t slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string copy;
    void* out = CreateTemp(dir, &copy, error);
    if (!out) return false;
    std::string e;
    void* in = OpenRead(from, error);
    bool ok = in != nullptr;
    std::vector<char> buf(65536);
    while (ok) {
        long n = Read(in, buf.data(), buf.size(), error);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = Write(out, buf.data(), static_cast<size_t>(n), error);
    }
    if (in) CloseRead(in);
    if (!CloseWrite(out, &e) && ok) ok = false, *error = e;
    if (ok && rename(copy.c_str(), target.c_str()) != 0) ok = false, *error = ErrnoText();
    if (!ok) unlink(copy.c_str());
    else unlink(from.c_str());
    return ok;
}

void Remove(const std::string& path) { unlink(path.c_str()); }

const ArcFs fs = {'/', Stat, List, FullPath, SamePath, OpenRead, Read, CloseRead,
                  CreateTemp, Write, Seek, Truncate, CloseWrite, Replace, Remove};

}  // namespace

const ArcFs& PosixArcFs() { return fs; }

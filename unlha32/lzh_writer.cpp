#include "unlha32/lzh_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/cp932.h"
#include "engine/path932.h"
#include "unlha32/crc16.h"
#include "unlha32/lh5_encoder.h"
#include "unlha32/lzh_header.h"

namespace {

struct Writer {
    const ArcFs* fs;
    void* file;
    std::string tempPath, archivePath;
    uint64_t offset;
    std::string* error;
    int result;
    std::unique_ptr<Lh5Encoder> encoder;
    std::vector<uint8_t> buffer;
    // While a file is being compressed: its packed bytes so far and the size that must be beaten.
    uint64_t packed, limit;
    bool writeFailed;
};

int Fail(Writer& w, int result, const std::string& text) {
    if (w.result == ArchiveOk) {
        w.result = result;
        *w.error = text;
    }
    return w.result;
}

bool Put(Writer& w, const void* data, size_t size) {
    std::string e;
    if (!w.fs->Write(w.file, data, size, &e)) {
        Fail(w, ArchiveWriteError, "cannot write the archive: " + e);
        return false;
    }
    w.offset += size;
    return true;
}

bool SeekTo(Writer& w, uint64_t offset) {
    std::string e;
    if (!w.fs->Seek(w.file, offset, &e)) {
        Fail(w, ArchiveWriteError, "cannot write the archive: " + e);
        return false;
    }
    w.offset = offset;
    return true;
}

bool PackedSink(void* context, const uint8_t* data, size_t size) {
    Writer& w = *static_cast<Writer*>(context);
    if (w.packed + size >= w.limit) return false;   // no gain: the file will be stored
    if (!Put(w, data, size)) {
        w.writeFailed = true;
        return false;
    }
    w.packed += size;
    return true;
}

// Reads path through, handing each piece to use; false (and the result set) on a read error.
template <typename Use>
bool ReadThrough(Writer& w, const std::string& path, Use use) {
    std::string e;
    void* in = w.fs->OpenRead(path, &e);
    if (!in) {
        Fail(w, ArchiveReadError, "cannot read " + path + ": " + e);
        return false;
    }
    for (;;) {
        long n = w.fs->Read(in, w.buffer.data(), w.buffer.size(), &e);
        if (n < 0) {
            w.fs->CloseRead(in);
            Fail(w, ArchiveReadError, "cannot read " + path + ": " + e);
            return false;
        }
        if (n == 0) break;
        if (!use(w.buffer.data(), static_cast<size_t>(n))) break;
    }
    w.fs->CloseRead(in);
    return w.result == ArchiveOk;
}

void FillEntry(LzhEntry& entry, const ArcFileInfo& info, const std::vector<std::string>& dirs) {
    entry.packedSize = entry.originalSize = 0;
    entry.crc = 0;
    entry.unixTime = UnixTimeFromFileTime(info.modified);
    entry.created = info.created;
    entry.modified = info.modified;
    entry.accessed = info.accessed;
    entry.attributes = static_cast<uint16_t>(info.attributes & 0xFF);
    entry.dirs = dirs;
}

bool AddDirectoryEntry(Writer& w, const ArcFileInfo& info, const std::vector<std::string>& dirs) {
    LzhEntry entry;
    FillEntry(entry, info, dirs);
    std::memcpy(entry.method, "-lhd-", 6);
    entry.attributes |= 0x10;
    std::vector<uint8_t> h = BuildLevel2Header(entry);
    return Put(w, h.data(), h.size());
}

bool AddFile(Writer& w, const std::string& path, const ArcFileInfo& info, const std::vector<std::string>& dirs) {
    if (info.size >= 0xFFFFFFFFull) {
        Fail(w, ArchiveTooLarge, "file too large for the archive: " + path);
        return false;
    }
    LzhEntry entry;
    FillEntry(entry, info, dirs);
    entry.name = info.name;
    std::memcpy(entry.method, "-lh5-", 6);
    uint64_t headerAt = w.offset;
    std::vector<uint8_t> h = BuildLevel2Header(entry);
    if (!Put(w, h.data(), h.size())) return false;
    uint64_t dataAt = w.offset;

    uint16_t crc = 0;
    uint64_t total = 0;
    bool packed = false;
    if (info.size > 0) {
        Lh5Encoder& e = *w.encoder;
        Lh5Begin(e, PackedSink, &w);
        w.packed = 0;
        w.limit = info.size;
        w.writeFailed = false;
        bool going = true;
        bool read = ReadThrough(w, path, [&](const uint8_t* data, size_t n) {
            crc = UpdateCrc16(crc, data, n);
            total += n;
            going = Lh5Feed(e, data, n);
            return going;   // once compression stopped paying, the file is read again to store it
        });
        if (!read || w.writeFailed) return false;
        // A file that grew while it was read is taken as read.
        if (total >= 0xFFFFFFFFull) {
            Fail(w, ArchiveTooLarge, "file too large for the archive: " + path);
            return false;
        }
        w.limit = std::max<uint64_t>(total, 1);
        if (going && Lh5Finish(e) && w.packed < total) packed = true;
        if (w.writeFailed) return false;
    }
    if (!packed) {
        std::string err;
        if (!SeekTo(w, dataAt)) return false;
        if (!w.fs->Truncate(w.file, &err)) return Fail(w, ArchiveWriteError, "cannot write the archive: " + err), false;
        std::memcpy(entry.method, "-lh0-", 6);
        crc = 0;
        total = 0;
        if (info.size > 0) {
            bool read = ReadThrough(w, path, [&](const uint8_t* data, size_t n) {
                crc = UpdateCrc16(crc, data, n);
                total += n;
                return Put(w, data, n);
            });
            if (!read) return false;
            if (total >= 0xFFFFFFFFull) return Fail(w, ArchiveTooLarge, "file too large for the archive: " + path), false;
        }
        w.packed = total;
    }
    uint64_t end = w.offset;
    entry.packedSize = static_cast<uint32_t>(w.packed);
    entry.originalSize = static_cast<uint32_t>(total);
    entry.crc = crc;
    h = BuildLevel2Header(entry);
    return SeekTo(w, headerAt) && Put(w, h.data(), h.size()) && SeekTo(w, end);
}

std::string Join(const ArcFs& fs, const std::string& dir, const std::string& name) {
    if (EndsWithSeparator(fs, dir)) return dir + name;
    return dir + fs.separator + name;
}

bool AddTree(Writer& w, const std::string& dir, const std::vector<std::string>& dirs) {
    std::vector<ArcFileInfo> entries;
    std::string e;
    if (!w.fs->List(dir, &entries, &e)) return Fail(w, ArchiveReadError, "cannot read " + dir + ": " + e), false;
    std::sort(entries.begin(), entries.end(),
              [](const ArcFileInfo& a, const ArcFileInfo& b) { return a.name < b.name; });
    for (const ArcFileInfo& info : entries) {
        // A listed name that no real name can be (the yen sign comes back as a
        // backslash) would name another file, perhaps outside the tree.
        if (!IsOwnName932(info.name.c_str()))
            return Fail(w, ArchiveReadError, "cannot read the name of an entry in " + dir), false;
        std::string path = Join(*w.fs, dir, info.name);
        // Our own temporary file may sit in the tree when the work directory does.
        if (info.link || w.fs->SamePath(path, w.tempPath)) continue;
        if (info.directory) {
            std::vector<std::string> sub = dirs;
            sub.push_back(info.name);
            if (!AddDirectoryEntry(w, info, sub) || !AddTree(w, path, sub)) return false;
        } else if (!AddFile(w, path, info, dirs)) {
            return false;
        }
    }
    return true;
}

// The last component of a full path, read character by character; empty for a root.
std::string LastComponent(const std::string& path, char separator) {
    const char* last = FindLastChar932(path.c_str(), separator);
    if (!last || last[1] == '\0') return std::string();
    return last + 1;
}

std::string ParentOf(const std::string& path, char separator) {
    std::string name = LastComponent(path, separator);
    std::string parent = path.substr(0, path.size() - name.size());
    // Keep the separator only where it makes a root ("C:\", "/").
    if (parent.size() > 1 && parent.back() == separator && parent[parent.size() - 2] != ':') parent.pop_back();
    return parent;
}

bool Inside(const ArcFs& fs, const std::string& file, const std::string& dir) {
    std::string d = dir;
    if (!EndsWithSeparator(fs, d)) d += fs.separator;
    return file.size() > d.size() && fs.SamePath(file.substr(0, d.size()), d);
}

bool AddSource(Writer& w, const std::string& source) {
    std::string e;
    ArcFileInfo info;
    if (!w.fs->Stat(source, &info, &e)) return Fail(w, ArchiveSourceMissing, "not found: " + source), false;
    std::string name = LastComponent(source, w.fs->separator);
    if (!info.directory) {
        info.name = name;
        return AddFile(w, source, info, {});
    }
    if (name.empty()) return AddTree(w, source, {});
    std::vector<std::string> dirs{name};
    return AddDirectoryEntry(w, info, dirs) && AddTree(w, source, dirs);
}

}  // namespace

int WriteArchive(const ArcFs& fs, const ArchiveJob& job, std::string* error) {
    error->clear();
    if (job.archive.empty() || job.sources.empty()) {
        *error = "no archive or nothing to pack";
        return ArchiveBadCommand;
    }
    Writer w{};
    w.fs = &fs;
    w.error = error;
    w.result = ArchiveOk;
    w.archivePath = fs.FullPath(job.archive);
    std::vector<std::string> sources;
    for (const std::string& s : job.sources) {
        std::string full = fs.FullPath(s);
        ArcFileInfo info;
        std::string e;
        if (!fs.Stat(full, &info, &e)) {
            *error = "not found: " + s;
            return ArchiveSourceMissing;
        }
        if (fs.SamePath(full, w.archivePath) || (info.directory && Inside(fs, w.archivePath, full))) {
            *error = "the archive lies inside what it would pack: " + w.archivePath;
            return ArchiveSelfInclusion;
        }
        sources.push_back(full);
    }
    std::string work = job.workDir.empty() ? ParentOf(w.archivePath, fs.separator) : job.workDir;
    std::string e;
    w.file = fs.CreateTemp(work, &w.tempPath, &e);
    if (!w.file) {
        *error = "cannot create a work file in " + work + ": " + e;
        return ArchiveWriteError;
    }
    w.encoder.reset(new Lh5Encoder);
    w.buffer.resize(65536);
    bool ok = true;
    for (const std::string& s : sources) {
        ok = AddSource(w, s);
        if (!ok) break;
    }
    const uint8_t end = 0;
    if (ok) ok = Put(w, &end, 1);
    if (!fs.CloseWrite(w.file, &e) && ok) {
        Fail(w, ArchiveWriteError, "cannot write the archive: " + e);
        ok = false;
    }
    if (ok && !fs.Replace(w.tempPath, w.archivePath, &e)) {
        Fail(w, ArchiveWriteError, "cannot put the archive in place: " + e);
        ok = false;
    }
    if (!ok) fs.Remove(w.tempPath);
    return w.result;
}

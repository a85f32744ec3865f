#include "unlha32/lzh_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/error_codes.h"
#include "engine/path932.h"
#include "unlha32/crc16.h"
#include "unlha32/lh5_encoder.h"
#include "unlha32/lzh_header.h"

namespace {

enum : uint32_t {
    EntryDirectory = 0x10,
    EntryReparsePoint = 0x400,
};

// Tells whether two opened entries are the same one, whatever path led to them. known is false in
// a zeroed Identity, so an archive that does not exist yet matches nothing.
struct Identity {
    bool known;
    uint32_t volume;
    uint64_t index;
};

Identity Known(const FsInfo& info) { return {true, info.volumeSerial, info.fileIndex}; }
bool Same(const Identity& a, const Identity& b) {
    return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

struct Writer {
    const ArcFs* fs;
    const FsOps* files;
    void* file;
    TrueText workPath;
    Identity archiveDir, archiveFile, workFile;
    uint64_t offset;
    std::string* error;
    uint32_t systemError;
    int result;
    std::unique_ptr<Lh5Encoder> encoder;
    std::vector<uint8_t> buffer;
    // While a file is being compressed: its packed bytes so far and the size that must be beaten.
    uint64_t packed, limit;
    bool writeFailed;
    FsAncestry ancestry;     // the directories being packed, outermost first
};

// The first failure is the one reported.
int Fail(Writer& w, int result, uint32_t code, const std::string& text) {
    if (w.result == ArchiveOk) {
        w.result = result;
        w.systemError = code;
        *w.error = text;
        if (code) *w.error += ": error " + std::to_string(code);
    }
    return w.result;
}

bool Put(Writer& w, const void* data, size_t size) {
    if (uint32_t e = w.fs->Write(w.file, data, size)) {
        Fail(w, ArchiveWriteError, e, "cannot write the archive");
        return false;
    }
    w.offset += size;
    return true;
}

bool SeekTo(Writer& w, uint64_t offset) {
    if (uint32_t e = w.fs->Seek(w.file, offset)) {
        Fail(w, ArchiveWriteError, e, "cannot write the archive");
        return false;
    }
    w.offset = offset;
    return true;
}

// Takes the encoder's output. For a file of 100 bytes limit is 100: a total of 99 packed bytes
// passes, and the piece that would bring it to 100 is refused before it is written.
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

// A path as the user reads it, for the error text.
std::string Join(const Writer& w, const std::string& shown, const std::string& name) {
    char separator = static_cast<char>(w.fs->separator);
    // Read character by character: 表 ends in the byte of a backslash.
    bool closed = separator == '\\' ? EndsWithBackslash932(shown.c_str()) : !shown.empty() && shown.back() == separator;
    return closed ? shown + name : shown + separator + name;
}

// Reads the open file through, handing each piece to use; false (and the result set) on a read error.
template <typename Use>
bool ReadThrough(Writer& w, FsNode* in, const std::string& shown, Use use) {
    for (;;) {
        uint32_t got = 0;
        if (uint32_t e = w.files->Read(in, w.buffer.data(), static_cast<uint32_t>(w.buffer.size()), &got)) {
            Fail(w, ArchiveReadError, e, "cannot read " + shown);
            return false;
        }
        if (got == 0) break;
        if (!use(w.buffer.data(), static_cast<size_t>(got))) break;
    }
    // Stopping early is no failure in itself, since use may have refused for lack of gain. The
    // answer is false only when Fail has been called, as after a failed Put inside use.
    return w.result == ArchiveOk;
}

// Sizes and CRC stay 0 for a directory; for a file AddFile writes the header again with the real
// ones. The caller has to set the method, and the name if there is one.
void FillEntry(LzhEntry& entry, const FsInfo& info, const std::vector<std::string>& dirs) {
    entry.packedSize = entry.originalSize = 0;
    entry.crc = 0;
    entry.unixTime = UnixTimeFromFileTime(info.written);
    entry.created = info.created;
    entry.modified = info.written;
    entry.accessed = info.accessed;
    // Keeps the six low MS-DOS bits: 0x420 becomes 0x20, without the reparse bit.
    entry.attributes = static_cast<uint16_t>(info.attributes & 0x3F);
    entry.dirs = dirs;
}

bool PutHeader(Writer& w, const LzhEntry& entry, const std::string& shown) {
    std::vector<uint8_t> h = BuildLevel2Header(entry);
    if (h.empty()) {
        Fail(w, ArchiveNameNotHeld, ErrorFilenameExcedRange, "the path is too long for the archive: " + shown);
        return false;
    }
    return Put(w, h.data(), h.size());
}

bool AddDirectoryEntry(Writer& w, FsNode* dir, const std::vector<std::string>& dirs, const std::string& shown) {
    FsInfo info;
    if (uint32_t e = w.files->Query(dir, &info)) return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    LzhEntry entry;
    FillEntry(entry, info, dirs);
    std::memcpy(entry.method, "-lhd-", 6);
    entry.attributes |= EntryDirectory;
    return PutHeader(w, entry, shown);
}

typedef std::function<uint32_t(FsNode**)> Opener;

// Opens the file open gives and asks it what it is; false (the result set) when it cannot
// be packed. *in is left null for this run's own work file (the work directory may lie in
// the tree), which is left out.
bool OpenToPack(Writer& w, const Opener& open, const std::string& shown, FsNode** in, FsInfo* info) {
    if (uint32_t e = open(in)) return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    uint32_t e = w.files->Query(*in, info);
    bool ours = e == 0 && Same(Known(*info), w.workFile);
    if (e || ours || info->size > LargestArchiveEntry) {
        w.files->Close(*in);
        *in = nullptr;
    }
    if (e) return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    if (!ours && info->size > LargestArchiveEntry)
        return Fail(w, ArchiveTooLarge, ErrorFileTooLarge, "too large for the archive: " + shown), false;
    return true;
}

// A file's data as it went into the archive.
struct FileData {
    uint16_t crc = 0;
    uint64_t total = 0;      // bytes read
    bool packed = false;     // compressed to fewer bytes than it has
};

// Compresses the open file (closed on the way out) after its header, until compression
// stops paying. False when the run failed.
bool Compress(Writer& w, FsNode* in, const FsInfo& info, const std::string& shown, FileData* data) {
    Lh5Encoder& encoder = *w.encoder;
    Lh5Begin(encoder, PackedSink, &w);
    w.packed = 0;
    w.limit = std::max<uint64_t>(info.size, 1);
    w.writeFailed = false;
    bool going = true;
    bool read = ReadThrough(w, in, shown, [&](const uint8_t* bytes, size_t n) {
        data->crc = UpdateCrc16(data->crc, bytes, n);
        data->total += n;
        going = Lh5Feed(encoder, bytes, n);
        return going;
    });
    w.files->Close(in);
    if (!read || w.writeFailed) return false;
    // A file that grew while it was read is taken as read.
    if (data->total > LargestArchiveEntry)
        return Fail(w, ArchiveTooLarge, ErrorFileTooLarge, "too large for the archive: " + shown), false;
    w.limit = std::max<uint64_t>(data->total, 1);
    data->packed = data->total > 0 && going && Lh5Finish(encoder) && w.packed < data->total;
    return !w.writeFailed;
}

// The stored fallback: what was packed after the header at dataAt goes, and the file is
// read again (it must be the same one, not one put in its place) and stored as it is.
bool Store(Writer& w, const Opener& open, const FsInfo& info, const std::string& shown, uint64_t dataAt,
           FileData* data) {
    if (!SeekTo(w, dataAt)) return false;
    if (uint32_t e = w.fs->Truncate(w.file)) return Fail(w, ArchiveWriteError, e, "cannot write the archive"), false;
    bool empty = data->total == 0;
    *data = FileData();
    w.packed = 0;
    if (empty) return true;
    FsNode* in = nullptr;
    if (uint32_t e = open(&in)) return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    FsInfo again;
    uint32_t e = w.files->Query(in, &again);
    if (e || !Same(Known(again), Known(info))) {
        w.files->Close(in);
        return Fail(w, ArchiveReadError, e ? e : ErrorFileInvalid, "cannot read " + shown), false;
    }
    bool read = ReadThrough(w, in, shown, [&](const uint8_t* bytes, size_t n) {
        data->crc = UpdateCrc16(data->crc, bytes, n);
        data->total += n;
        return Put(w, bytes, n);
    });
    w.files->Close(in);
    if (!read) return false;
    if (data->total > LargestArchiveEntry)
        return Fail(w, ArchiveTooLarge, ErrorFileTooLarge, "too large for the archive: " + shown), false;
    w.packed = data->total;
    return true;
}

// Packs the file open gives (each call opens it anew); the header's times and the
// file's identity come from its own handle, not from the listing. Compressed when that
// pays, otherwise stored; the header is written again once the sizes are known.
bool AddFile(Writer& w, const Opener& open, const std::string& name, const std::vector<std::string>& dirs,
             const std::string& shown) {
    FsNode* in = nullptr;
    FsInfo info;
    if (!OpenToPack(w, open, shown, &in, &info)) return false;
    if (!in) return true;
    LzhEntry entry;
    FillEntry(entry, info, dirs);
    entry.name = name;
    std::memcpy(entry.method, "-lh5-", 6);
    uint64_t headerAt = w.offset;
    if (!PutHeader(w, entry, shown)) return w.files->Close(in), false;
    uint64_t dataAt = w.offset;
    FileData data;
    if (!Compress(w, in, info, shown, &data)) return false;
    if (!data.packed) {
        std::memcpy(entry.method, "-lh0-", 6);
        if (!Store(w, open, info, shown, dataAt, &data)) return false;
    }
    uint64_t end = w.offset;
    entry.packedSize = static_cast<uint32_t>(w.packed);
    entry.originalSize = static_cast<uint32_t>(data.total);
    entry.crc = data.crc;
    std::vector<uint8_t> h = BuildLevel2Header(entry);
    return SeekTo(w, headerAt) && Put(w, h.data(), h.size()) && SeekTo(w, end);
}

// A copy of one listed entry, since the next call overwrites the FsEntry. name opens it; text is
// what the archive stores, with characters replaced when lossy is set.
struct Listed {
    TrueText name;
    std::string text;
    uint32_t attributes;
    bool lossy;
};

bool ListDirectory(Writer& w, FsNode* dir, const std::string& shown, std::vector<Listed>* out) {
    std::unique_ptr<FsEntry> e(new FsEntry);
    for (;;) {
        uint32_t r = w.files->Next(dir, e.get());
        if (r == ErrorNoMoreFiles || r == ErrorFileNotFound) break;
        if (r) return Fail(w, ArchiveReadError, r, "cannot read " + shown), false;
        if (IsDotName(*e)) continue;
        out->push_back({TrueText(e->name, e->nameUnits), e->text, e->attributes, e->lossy});
    }
    // Ordered by the bytes of the text, so the archive does not depend on the order in which the
    // system lists. "B" comes before "a".
    std::sort(out->begin(), out->end(), [](const Listed& a, const Listed& b) { return a.text < b.text; });
    return true;
}

uint64_t MountOf(const Writer& w, FsNode* node) {
    uint64_t mount = 0;
    return w.files->MountOf && w.files->MountOf(node, &mount) == 0 ? mount : 0;
}

// A directory the walk must not enter, left out as a linked directory is: another file
// system is mounted on it, or it shows a directory the walk is already inside.
bool LeftOut(const Writer& w, uint64_t parentMount, FsNode* child) {
    uint64_t mount = MountOf(w, child);
    if (mount && parentMount && mount != parentMount) return true;
    FsInfo info;
    return w.files->Query(child, &info) == 0 && w.ancestry.Holds(info);
}

bool AddEntries(Writer& w, FsNode* dir, const std::vector<std::string>& dirs, const std::string& shown);

bool AddTree(Writer& w, FsNode* dir, const std::vector<std::string>& dirs, const std::string& shown) {
    FsInfo self;
    if (uint32_t e = w.files->Query(dir, &self)) return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    if (Same(Known(self), w.archiveDir))
        return Fail(w, ArchiveSelfInclusion, ErrorInvalidParameter, "the archive would lie inside what it packs: " + shown),
               false;
    w.ancestry.Enter(self);
    bool ok = AddEntries(w, dir, dirs, shown);
    w.ancestry.Leave();
    return ok;
}

bool AddEntries(Writer& w, FsNode* dir, const std::vector<std::string>& dirs, const std::string& shown) {
    std::vector<Listed> entries;
    if (!ListDirectory(w, dir, shown, &entries)) return false;
    uint64_t mount = MountOf(w, dir);
    for (const Listed& e : entries) {
        std::string path = Join(w, shown, e.text);
        // A listed name that no real name can be (a host may list "a\b") would name
        // another entry; one the code page lacks would be packed under another name.
        if (!IsOwnTrueName(e.name.data(), e.name.size()))
            return Fail(w, ArchiveNameNotHeld, ErrorInvalidName, "no entry can have the name " + path), false;
        if (e.lossy) return Fail(w, ArchiveNameNotHeld, ErrorNoUnicodeTranslation, "the archive cannot hold the name " + path), false;
        bool directory = (e.attributes & EntryDirectory) != 0;
        // A junction or linked directory may lead back up the tree: it is left out.
        if (directory && (e.attributes & EntryReparsePoint)) continue;
        if (directory) {
            FsNode* child = nullptr;
            if (uint32_t r = w.files->Open(dir, e.name.c_str(), FsList, &child))
                return Fail(w, ArchiveReadError, r, "cannot read " + path), false;
            if (LeftOut(w, mount, child)) {
                w.files->Close(child);
                continue;
            }
            std::vector<std::string> sub = dirs;
            sub.push_back(e.text);
            bool ok = AddDirectoryEntry(w, child, sub, path) && AddTree(w, child, sub, path);
            w.files->Close(child);
            if (!ok) return false;
        } else {
            const TrueText& name = e.name;
            Opener open = [&](FsNode** node) { return w.files->Open(dir, name.c_str(), FsRead, node); };
            if (!AddFile(w, open, e.text, dirs, path)) return false;
        }
    }
    return true;
}

// The last name of a full path; empty for a root.
TrueText LastName(const ArcFs& fs, const TrueText& path) {
    // A path without a separator is no full path, and has no last name.
    return path.find(fs.separator) == TrueText::npos ? TrueText() : LastTrueName(path, fs.separator);
}

// The directory that holds a full path, as FullPath writes directories.
TrueText ParentOf(const ArcFs& fs, const TrueText& path) {
    TrueText parent = path.substr(0, path.size() - LastName(fs, path).size());
    // Keep the separator only where it makes a root ("C:\", "/").
    if (parent.size() > 1 && parent.back() == fs.separator && parent[parent.size() - 2] != u':') parent.pop_back();
    return parent;
}

// Returns the system code without calling Fail, because Pack also looks for the archive, which
// need not exist yet.
uint32_t IdentityAt(const FsOps& files, const TrueText& path, FsInfo* info) {
    FsNode* node = nullptr;
    uint32_t e = files.Open(nullptr, path.c_str(), FsExamine, &node);
    if (e) return e;
    e = files.Query(node, info);
    files.Close(node);
    return e;
}

bool AddSource(Writer& w, const TrueText& source, const std::string& shown) {
    FsInfo info;
    if (uint32_t e = IdentityAt(*w.files, source, &info))
        return Fail(w, ArchiveSourceMissing, e, "not found: " + shown), false;
    TrueText name = LastName(*w.fs, source);
    char text[FsTextBytes];
    bool lossy = false;
    if (!name.empty() && (!w.files->ToText(name.data(), name.size(), text, sizeof text, &lossy) || lossy))
        return Fail(w, ArchiveNameNotHeld, ErrorNoUnicodeTranslation, "the archive cannot hold the name " + shown), false;
    if (!(info.attributes & EntryDirectory)) {
        if (Same(Known(info), w.archiveFile))
            return Fail(w, ArchiveSelfInclusion, ErrorInvalidParameter, "the archive would pack itself: " + shown), false;
        Opener open = [&](FsNode** node) { return w.files->Open(nullptr, source.c_str(), FsRead, node); };
        return AddFile(w, open, text, {}, shown);
    }
    FsNode* dir = nullptr;
    if (uint32_t e = w.files->Open(nullptr, source.c_str(), FsList, &dir))
        return Fail(w, ArchiveReadError, e, "cannot read " + shown), false;
    bool ok;
    if (name.empty()) {
        ok = AddTree(w, dir, {}, shown);
    } else {
        std::vector<std::string> dirs{text};
        ok = AddDirectoryEntry(w, dir, dirs, shown) && AddTree(w, dir, dirs, shown);
    }
    w.files->Close(dir);
    return ok;
}

// The full true form of a path the command line gave.
TrueText FullTrue(const ArcFs& fs, const std::string& text) {
    TrueText path;
    if (!fs.files->ToTrue(text.c_str(), &path)) return TrueText();
    return fs.FullPath(path);
}

int Pack(Writer& w, const ArcFs& fs, const ArchiveJob& job) {
    TrueText archive = FullTrue(fs, job.archive);
    if (archive.empty() || LastName(fs, archive).empty())
        return Fail(w, ArchiveBadCommand, ErrorInvalidName, "no archive can have the name " + job.archive);
    TrueText archiveDir = ParentOf(fs, archive);
    FsInfo info;
    // The directory the archive goes into, by whatever name the system reaches it.
    if (uint32_t e = IdentityAt(*w.files, archiveDir, &info))
        return Fail(w, ArchiveWriteError, e, "cannot reach the directory of " + job.archive);
    w.archiveDir = Known(info);
    if (IdentityAt(*w.files, archive, &info) == 0) w.archiveFile = Known(info);

    std::vector<TrueText> sources;
    for (const std::string& s : job.sources) {
        TrueText full = FullTrue(fs, s);
        if (full.empty() || IdentityAt(*w.files, full, &info) != 0)
            return Fail(w, ArchiveSourceMissing, ErrorFileNotFound, "not found: " + s);
        sources.push_back(full);
    }
    TrueText work = job.workDir.empty() ? archiveDir : FullTrue(fs, job.workDir);
    if (work.empty()) return Fail(w, ArchiveWriteError, ErrorInvalidName, "no work directory can have the name " + job.workDir);
    // A killed run leaves its work file behind; a copy onto another volume leaves one beside the archive.
    RemoveStaleWorkFiles(fs, work);
    if (work != archiveDir) RemoveStaleWorkFiles(fs, archiveDir);

    if (uint32_t e = fs.CreateWork(work, &w.workPath, &w.file))
        return Fail(w, ArchiveWriteError, e, "cannot make a work file in " + (job.workDir.empty() ? job.archive : job.workDir));
    if (uint32_t e = IdentityAt(*w.files, w.workPath, &info)) {
        // Unknown, the work file could be packed into itself when the work directory lies in the tree.
        Fail(w, ArchiveWriteError, e, "cannot read the work file");
    } else {
        w.workFile = Known(info);
    }
    w.encoder.reset(new Lh5Encoder);
    w.buffer.resize(65536);
    bool ok = w.result == ArchiveOk;
    for (size_t i = 0; ok && i < sources.size(); ++i) ok = AddSource(w, sources[i], job.sources[i]);
    const uint8_t end = 0;
    if (ok) ok = Put(w, &end, 1);
    if (uint32_t e = fs.CloseWork(w.file)) {
        if (ok) Fail(w, ArchiveWriteError, e, "cannot write the archive");
        ok = false;
    }
    if (ok) {
        if (uint32_t e = fs.Replace(w.workPath, archive)) {
            Fail(w, ArchiveWriteError, e, "cannot put the archive in place");
            ok = false;
        }
    }
    if (!ok) fs.Remove(w.workPath);
    return w.result;
}

}  // namespace

int WriteArchive(const ArcFs& fs, const ArchiveJob& job, std::string* error, uint32_t* systemError) {
    error->clear();
    Writer w{};
    w.fs = &fs;
    w.files = fs.files;
    w.error = error;
    w.result = ArchiveOk;
    if (job.archive.empty() || job.sources.empty()) {
        Fail(w, ArchiveBadCommand, ErrorInvalidParameter, "no archive or nothing to pack");
    } else {
        Pack(w, fs, job);
    }
    if (systemError) *systemError = w.systemError;
    return w.result;
}

#include "ops/archive_contents.h"

#include <algorithm>
#include <cstring>

#include "engine/cp932.h"

namespace {

enum : uint8_t { ExtName = 0x01, ExtDirectory = 0x02, ExtWindowsTimes = 0x41, ExtUnixTime = 0x54 };
enum : uint32_t { AttrDirectoryBit = 0x10, AttrReparseBit = 0x400 };
const uint64_t FileTimeAt1970 = 116444736000000000ull;
const uint64_t FileTimePerSecond = 10000000ull;

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

struct Source {
    ArchiveReadAt read;
    void* context;
};

// size bytes at offset, all of them; ErrorNoArchive when the archive ends first.
uint32_t ReadAll(const Source& s, uint64_t offset, void* buffer, uint32_t size) {
    uint32_t got = 0;
    if (uint32_t e = s.read(s.context, offset, buffer, size, &got)) return e;
    return got == size ? 0 : ErrorNoArchive;
}

// One entry as its header names it: the components of its path, code page 932.
struct Header {
    std::vector<std::string> parts;
    bool directory;
    uint64_t size;
    uint64_t written;
    ArchivedEntry::Precision precision;
    uint64_t next;                        // offset of the next header
};

// Names of the older levels may hold either separator; a backslash is read
// character by character (表 ends in its byte).
void SplitName(const std::string& name, std::vector<std::string>* parts) {
    std::string part;
    for (const char* p = name.c_str(); *p;) {
        const char* n = NextChar932(p);
        if ((n == p + 1) && (*p == '\\' || static_cast<uint8_t>(*p) == 0xFF)) {
            if (!part.empty()) parts->push_back(part);
            part.clear();
        } else {
            part.append(p, n);
        }
        p = n;
    }
    if (!part.empty()) parts->push_back(part);
}

// One extended header's type and data.
void TakeExtended(uint8_t type, const uint8_t* data, size_t n, std::string* name, std::vector<std::string>* dirs,
                  Header* h) {
    switch (type) {
    case ExtName: name->assign(reinterpret_cast<const char*>(data), n); break;
    case ExtDirectory: SplitName(std::string(reinterpret_cast<const char*>(data), n), dirs); break;
    case ExtWindowsTimes:
        if (n >= 16) h->written = Le64(data + 8), h->precision = ArchivedEntry::Exact;
        break;
    case ExtUnixTime:
        if (n >= 4 && h->precision != ArchivedEntry::Exact)
            h->written = FileTimeAt1970 + Le32(data) * FileTimePerSecond, h->precision = ArchivedEntry::Seconds;
        break;
    }
}

// What the extended headers and the name field give: the file's name and its directories.
struct HeaderNames {
    std::string file;
    std::vector<std::string> dirs;
};

// Whether the archive ends at offset: its end mark, or its end after the last data (an
// archive without an end mark ends there, not inside a header).
uint32_t EndsAt(const Source& s, uint64_t offset, bool* end) {
    uint8_t first = 0;
    uint32_t got = 0;
    *end = false;
    if (uint32_t e = s.read(s.context, offset, &first, 1, &got)) return e;
    if (first == 0 && got == 1) *end = true;
    if (got != 0) return 0;
    if (offset > 0 && (s.read(s.context, offset - 1, &first, 1, &got) != 0 || got != 1)) return ErrorNoArchive;
    *end = true;
    return 0;
}

// A level 2 header: its size first, then the extended headers, each after its own size.
uint32_t ReadLevel2(const Source& s, uint64_t offset, const uint8_t* base, Header* h, HeaderNames* names,
                    uint64_t* dataAt) {
    uint32_t size = Le16(base);
    if (size < 26) return ErrorNoArchive;
    std::vector<uint8_t> block(size);
    if (uint32_t e = ReadAll(s, offset, block.data(), size)) return e;
    h->written = FileTimeAt1970 + Le32(base + 15) * FileTimePerSecond;
    h->precision = ArchivedEntry::Seconds;
    // Each extended header: its size (type, data and the next one's size) stands before it.
    for (size_t at = 24; at + 2 <= size;) {
        uint32_t n = Le16(&block[at]);
        if (n == 0) break;
        if (n < 3 || at + 2 + n > size) return ErrorNoArchive;
        TakeExtended(block[at + 2], &block[at + 3], n - 3, &names->file, &names->dirs, h);
        at += n;
    }
    *dataAt = offset + size;
    return 0;
}

// A level 0 or 1 header: the name in the base header; at level 1 the extended headers
// follow it, counted in the packed size (*packed is left with the data's own).
uint32_t ReadLevel0Or1(const Source& s, uint64_t offset, const uint8_t* base, uint64_t* packed, Header* h,
                       HeaderNames* names, uint64_t* dataAt) {
    uint32_t size = base[0] + 2u;
    uint32_t nameBytes = base[21];
    if (size < 22 + nameBytes + 2) return ErrorNoArchive;
    std::vector<uint8_t> block(size);
    if (uint32_t e = ReadAll(s, offset, block.data(), size)) return e;
    names->file.assign(reinterpret_cast<const char*>(&block[22]), nameBytes);
    h->precision = ArchivedEntry::Unknown;   // an MS-DOS time, in local time
    *dataAt = offset + size;
    if (base[20] == 0) return 0;
    uint32_t next = Le16(&block[size - 2]);
    while (next != 0) {
        if (next < 3 || *packed < next) return ErrorNoArchive;
        std::vector<uint8_t> ext(next);
        if (uint32_t e = ReadAll(s, *dataAt, ext.data(), next)) return e;
        TakeExtended(ext[0], &ext[1], next - 3, &names->file, &names->dirs, h);
        *dataAt += next;
        *packed -= next;
        next = Le16(&ext[next - 2]);
    }
    return 0;
}

// The header at offset; 0 with h->next == 0 at the end of the archive.
uint32_t ReadHeader(const Source& s, uint64_t offset, Header* h) {
    *h = Header{};
    bool end = false;
    if (uint32_t e = EndsAt(s, offset, &end)) return e;
    if (end) return 0;
    uint8_t base[24];
    if (uint32_t e = ReadAll(s, offset, base, sizeof base)) return e;
    if (base[2] != '-' || base[3] != 'l' || base[6] != '-') return ErrorNoArchive;
    h->directory = std::memcmp(base + 2, "-lhd-", 5) == 0;
    uint64_t packed = Le32(base + 7);
    h->size = Le32(base + 11);
    const uint32_t level = base[20];
    HeaderNames names;
    uint64_t dataAt = 0;
    uint32_t e = level == 2 ? ReadLevel2(s, offset, base, h, &names, &dataAt)
                 : level <= 1 ? ReadLevel0Or1(s, offset, base, &packed, h, &names, &dataAt)
                              : uint32_t{ErrorNoArchive};
    if (e) return e;
    h->parts = names.dirs;
    SplitName(names.file, &h->parts);
    h->next = dataAt + packed;
    return 0;
}

}  // namespace

uint32_t ReadArchiveContents(ArchiveReadAt read, void* context, const char* root, ArchiveContents* out) {
    out->entries.clear();
    Source s{read, context};
    bool underRoot = root && *root;
    for (uint64_t offset = 0;;) {
        Header h;
        if (uint32_t e = ReadHeader(s, offset, &h)) return e;
        if (h.next == 0) break;
        offset = h.next;
        size_t skip = underRoot ? 1 : 0;
        if (h.parts.size() < skip || (underRoot && h.parts[0] != root)) continue;
        ArchivedEntry entry{TrueText(), h.directory, h.size, h.written, h.precision};
        bool ok = true;
        for (size_t i = skip; ok && i < h.parts.size(); ++i) {
            TrueText part;
            ok = Fs->ToTrue(h.parts[i].c_str(), &part);
            if (!entry.path.empty()) entry.path += u'\\';
            entry.path += part;
        }
        // A name that is no code page 932 text names no entry of the tree.
        if (ok) out->entries.push_back(entry);
    }
    std::stable_sort(out->entries.begin(), out->entries.end(),
                     [](const ArchivedEntry& a, const ArchivedEntry& b) { return a.path < b.path; });
    return 0;
}

uint32_t MayRemoveArchived(void* context, const TrueText& path, const FsInfo& info) {
    const ArchiveContents& contents = *static_cast<const ArchiveContents*>(context);
    if (contents.archiveKnown && info.volumeSerial == contents.archiveVolume && info.fileIndex == contents.archiveIndex)
        return ErrorNotArchived;
    auto it = std::lower_bound(contents.entries.begin(), contents.entries.end(), path,
                               [](const ArchivedEntry& e, const TrueText& p) { return e.path < p; });
    if (it == contents.entries.end() || it->path != path) return ErrorNotArchived;
    // The archive holds what the archiver read through the name, never a link itself.
    if (info.attributes & AttrReparseBit) return ErrorNotArchived;
    bool directory = (info.attributes & AttrDirectoryBit) != 0;
    if (it->directory || directory) return it->directory && directory ? 0 : ErrorChangedSinceArchived;
    if (info.size != it->size) return ErrorChangedSinceArchived;
    switch (it->precision) {
    case ArchivedEntry::Exact: return info.written == it->written ? 0 : ErrorChangedSinceArchived;
    case ArchivedEntry::Seconds:
        return info.written / FileTimePerSecond == it->written / FileTimePerSecond ? 0 : ErrorChangedSinceArchived;
    default: return ErrorChangedSinceArchived;
    }
}

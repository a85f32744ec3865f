// The file system table over the fake's tree: entries by true name, opened relative
// to their directory, as the Win32 side does it.
#include "engine/error_codes.h"
#include "engine/file_system.h"
#include "engine/cp932.h"
#include "testing/fake_host.h"
#ifdef _WIN32
#include "engine/win32/win32_file_system.h"
#else
#include <iconv.h>
#endif
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

namespace {


#ifndef _WIN32
// One conversion through iconv; false when some input has no counterpart.
// The two directions are opened once: opening costs far more than converting a name.
bool Convert(const char* to, const char* in, size_t inBytes, std::string* out) {
    // A descriptor carries conversion state and is shared by all calls, so two conversions must
    // not run at once; calls through the file system table hold the fake's lock.
    static iconv_t toText = iconv_open("CP932", "UTF-16LE"), toTrue = iconv_open("UTF-16LE", "CP932");
    iconv_t cd = std::strcmp(to, "CP932") == 0 ? toText : toTrue;
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Puts the shared descriptor back to its initial state, which an earlier call that failed
    // midway may have left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes out for each byte in is ample both ways: a one-byte character becomes two bytes
    // of UTF-16, and a UTF-16 unit at most two bytes of text.
    std::string result(inBytes * 4 + 8, '\0');
    char* src = const_cast<char*>(in);
    char* dst = &result[0];
    size_t left = inBytes, room = result.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    // Input that is invalid or cut short counts as a failure as a whole, and out keeps its old
    // value.
    if (r == static_cast<size_t>(-1) || left != 0) return false;
    // room is now what iconv left unused: 4 bytes in give a buffer of 24, and if 2 were written,
    // room is 22 and the result shrinks to 2.
    result.resize(result.size() - room);
    *out = result;
    return true;
}

// The low byte comes first: 42 30 gives U+3042. The casts to unsigned char keep a byte of 0x80 or
// more from spreading its sign over the high half.
std::u16string FromUtf16Bytes(const std::string& bytes) {
    std::u16string s(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return s;
}

// Splits the units by hand, so that the bytes are little-endian whatever the order of the machine.
std::string ToUtf16Bytes(const std::u16string& s) {
    std::string bytes;
    for (char16_t c : s) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// The text of one character (one unit or a surrogate pair), when it goes there and back.
bool OneCharacter(const std::u16string& c, std::string* text) {
    // text may be written even when the way back gives another character, so a caller may use it
    // only when the result is true.
    std::string bytes = ToUtf16Bytes(c);
    std::u16string again;
    return Convert("CP932", bytes.data(), bytes.size(), text) && FakeToTrue(*text, &again) &&
           again == c;
}

// Only the first half of a pair is tested; a second half on its own goes through as a single unit
// and finds no counterpart.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
#endif

// What a narrow listing shows for a name the code page cannot hold: the letter
// without its accent for the accented Latin letters, "?" for anything else.
std::string BestFit(const std::u16string& name) {
    // Indexed from U+00C0, one letter for each of 64 characters: U+00E9 gives index 41, an "e".
    static const char latin[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string text;
    // A first surrogate adds the "?" and the second adds nothing, so a pair shows as one "?" and
    // not two.
    for (char16_t c : name) {
        if (c < 0x80) text += static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF) text += latin[c - 0xC0];
        else if (c < 0xDC00 || c > 0xDFFF) text += '?';
    }
    return text;
}

}  // namespace

#ifdef _WIN32
// The platform's own conversions, so that both builds see the same texts.
bool FakeToTrue(const std::string& text, std::u16string* out) {
    // The table is fetched on the first call only and kept for the later ones.
    static const FsOps fs = Win32FileSystem();
    return fs.ToTrue(text.c_str(), out);
}

std::string FakeToText(const std::u16string& name, bool* lossy) {
    static const FsOps fs = Win32FileSystem();
    char text[4 * FsTextBytes];
    // A name that cannot be converted into the buffer shows as a single "?", not as an error.
    if (!fs.ToText(name.data(), name.size(), text, sizeof text, lossy)) return "?";
    return text;
}
#else
// out is set only on success; TrueNameOf relies on the false to take its fallback.
bool FakeToTrue(const std::string& text, std::u16string* out) {
    std::string bytes;
    if (!Convert("UTF-16LE", text.data(), text.size(), &bytes)) return false;
    *out = FromUtf16Bytes(bytes);
    return true;
}

std::string FakeToText(const std::u16string& name, bool* lossy) {
    *lossy = false;
    std::string text;
    // Goes character by character, so that one the code page lacks costs one "?" and the rest of
    // the name stays readable.
    for (size_t i = 0; i < name.size();) {
        size_t n = IsHighSurrogate(name[i]) && i + 1 < name.size() ? 2 : 1;
        std::string one;
        if (!OneCharacter(name.substr(i, n), &one)) {
            one = "?";
            *lossy = true;
        }
        text += one;
        i += n;
    }
    return text;
}
#endif

namespace {

// A name the code page holds is its own key. In any other, each unit beyond ASCII is written as
// its hex value, so that names which would both show "?" stay apart: U+00E9 after an "a" gives
// "a<00E9>". The brackets themselves are escaped too, so that a literal one is not taken for an
// escape.
std::string ComponentKey(const std::u16string& name) {
    bool lossy = false;
    std::string text = FakeToText(name, &lossy);
    if (!lossy) return text;
    std::string key;
    for (char16_t c : name) {
        if (c < 0x80 && c != u'<' && c != u'>') {
            key += static_cast<char>(c);
        } else {
            // Six characters and the terminator at most, since a unit never needs more than four
            // hex digits.
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c));
            key += hex;
        }
    }
    return key;
}

std::u16string TrueNameOf(const FakeEntry& e) {
    if (!e.wide.empty()) return e.wide;
    std::u16string name;
    if (FakeToTrue(e.name, &name)) return name;
    // Bytes that are no code page 932 text: units that name nothing else.
    for (char c : e.name) name += static_cast<char16_t>(static_cast<unsigned char>(c) | 0xF000);
    return name;
}

// The name under which an entry is found within its directory. It has to agree with ComponentKey,
// since FakeKey builds whole paths from the latter.
std::string EntryKey(const FakeEntry& e) { return e.wide.empty() ? e.name : ComponentKey(e.wide); }

}  // namespace

std::string FakeKey(const std::u16string& truePath) {
    std::string key;
    size_t start = 0;
    // After a trailing backslash start equals the size; the loop then runs once more, adds an
    // empty component and ends, so the key keeps its backslash.
    while (start <= truePath.size()) {
        // The split is made on UTF-16 units, before any conversion, so no trail byte can pass for
        // a separator.
        size_t slash = truePath.find(u'\\', start);
        if (slash == std::u16string::npos) {
            key += ComponentKey(truePath.substr(start));
            break;
        }
        key += ComponentKey(truePath.substr(start, slash - start)) + "\\";
        start = slash + 1;
    }
    return key;
}

// An open entry: a directory by its key, or an entry of the directory parentKey.
struct FsNode {
    // Empty for a node that is not an open directory; the calls below tell the two kinds of node
    // apart by this.
    std::string key;          // a directory's key, ending in a backslash
    std::string parentKey;    // for an entry that is not a listed directory
    std::string entryKey;
    // The index of the entry that the next FakeNext hands out.
    size_t next = 0;
    // How many entries are listed before FakeNext fails; the largest value stands for no failure.
    uint32_t failAt = UINT32_MAX;
    // The read position: how many bytes FakeRead has given so far.
    uint64_t read = 0;
    std::string via;          // the path it was reached by, through aliases
    std::string alsoNamed;    // the file's other name, as its entry told at the open
};

namespace {

// Folds A to Z by hand, so the result does not depend on the locale.
bool SameFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The offset of the last backslash of key before its end, read character by
// character (the trail byte of ソ is a backslash); npos when there is none.
size_t LastSeparator(const std::string& key, size_t end) {
    // The search takes a terminated string and no length, hence the cut copy; an offset in it is
    // also valid in key.
    std::string head = key.substr(0, end);
    const char* slash = FindLastChar932(head.c_str(), '\\');
    return slash ? static_cast<size_t>(slash - head.c_str()) : std::string::npos;
}

// A directory's key split into its parent's key and its own name; false for a root.
bool SplitDirectoryKey(const std::string& key, std::string* parent, std::string* name) {
    // key must not be empty; end is the place of its closing backslash. For "C:\a\b\" end is 6 and
    // the separator before it is at 4, which gives the parent "C:\a\" and the name "b". "C:\" has
    // no earlier separator and is a root.
    size_t end = key.size() - 1;
    size_t slash = LastSeparator(key, end);
    if (slash == std::string::npos || end <= 3) return false;
    *parent = key.substr(0, slash + 1);
    *name = key.substr(slash + 1, end - slash - 1);
    return true;
}

// The directory of key: its own spelling when on disk, otherwise looked up as Win32
// does, without regard to case.
const std::string* ExactOrFolded(const std::string& key) {
    // The exact spelling is tried first, so directories that differ only in case can both be
    // reached. The pointer returned leads into the map and holds until that directory is erased.
    auto& dirs = Fake().dirs;
    auto it = dirs.find(key);
    if (it != dirs.end()) return &it->first;
    for (const auto& d : dirs)
        if (SameFolded(d.first, key)) return &d.first;
    return nullptr;
}

bool IsDotName(const FakeEntry& e) { return e.name == "." || e.name == ".."; }

// Gives the directory's lookup index, built anew when the entries have moved or their number has
// changed. An entry altered in place shows in neither, which is what again is for.
FakeDirIndex& IndexOf(const std::string& key, const std::vector<FakeEntry>& entries, bool again) {
    FakeDirIndex& index = Fake().indexes[key];
    if (again || index.entries != entries.data() || index.count != entries.size()) {
        index.byTrueName.clear();
        index.byKey.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            // emplace keeps the first of several entries with the same key.
            index.byKey.emplace(EntryKey(entries[i]), i);
            // Assignment keeps the last of several entries with the same true name, unlike the
            // index by key.
            if (!IsDotName(entries[i])) index.byTrueName[TrueNameOf(entries[i])] = i;
        }
        index.entries = entries.data();
        index.count = entries.size();
    }
    return index;
}

// The entry of entries (the directory key) that map gives for name and that still
// matches it; the index is built again once when it gives none.
template <typename Name, typename Matches>
FakeEntry* Look(const std::string& key, std::vector<FakeEntry>& entries, const Name& name,
                std::unordered_map<Name, size_t> FakeDirIndex::*map, Matches matches) {
    // The first round trusts the index as it stands, the second rebuilds it. A stale position
    // still lies within entries, because IndexOf compares the count, and matches rejects an entry
    // that has since changed its name.
    for (bool again : {false, true}) {
        const auto& names = IndexOf(key, entries, again).*map;
        auto it = names.find(name);
        if (it != names.end() && matches(entries[it->second])) return &entries[it->second];
    }
    return nullptr;
}

// Null when the directory or the entry is missing. The pointer leads into the directory's vector,
// so it must not be kept across a change of the entries.
FakeEntry* EntryIn(const std::string& parentKey, const std::string& entryKey) {
    auto it = Fake().dirs.find(parentKey);
    if (it == Fake().dirs.end()) return nullptr;
    return Look(parentKey, it->second, entryKey, &FakeDirIndex::byKey,
                [&](const FakeEntry& e) { return EntryKey(e) == entryKey; });
}

// A listed entry of the directory by its true name; "." and ".." are never opened so.
const FakeEntry* EntryNamed(const std::string& dirKey, const std::u16string& name) {
    return Look(dirKey, Fake().dirs[dirKey], name, &FakeDirIndex::byTrueName,
                [&](const FakeEntry& e) { return !IsDotName(e) && TrueNameOf(e) == name; });
}

// The directory a path reaches: the one an alias shows there, else its own.
std::string Shown(const std::string& via, const std::string& key) {
    // One step only: the directory an alias shows is not looked up as an alias in turn.
    auto alias = Fake().aliases.find(via);
    return alias == Fake().aliases.end() ? key : alias->second;
}

// Failures are looked up under the directory really shown, so they apply by whichever alias it is
// reached, while via keeps the path taken for the aliases and mount points below. On an error node
// stays null, as FakeOpen set it.
uint32_t OpenDirectoryKey(const std::string& reached, const std::string& via, FsNode** node) {
    std::string key = Shown(via, reached);
    auto bad = Fake().unreadable.find(key);
    if (bad != Fake().unreadable.end()) return bad->second;
    auto fail = Fake().failAfter.find(key);
    *node = new FsNode{key, "", "", 0, fail == Fake().failAfter.end() ? UINT32_MAX : fail->second, 0, via, ""};
    return 0;
}

// The same key gives the same identity, so a directory opened through an alias is recognised as
// the one it shows. The value depends on the library's hash and is fit for comparison only.
uint64_t IdentityOfKey(const std::string& key) { return std::hash<std::string>()(key); }

// With a parent, name is one component, matched exactly by true name. Without one it is a full
// path, whose directory part may differ in case. The caller gives the node back through FakeClose.
uint32_t FakeOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    *node = nullptr;
    std::string parentKey, entryKey;
    if (parent) {
        if (parent->key.empty()) return 267;   // not a directory
        const FakeEntry* found = EntryNamed(parent->key, name);
        if (!found) return ErrorFileNotFound;
        parentKey = parent->key;
        entryKey = EntryKey(*found);
        if (found->attributes & AttrDirectory)
            return OpenDirectoryKey(parentKey + entryKey + "\\", parent->via + entryKey + "\\", node);
        // Only a directory can be opened for listing.
        if (access & FsList) return 267;
        *node = new FsNode{"", parentKey, entryKey, 0, UINT32_MAX, 0, parent->via + entryKey, found->alsoNamed};
        return 0;
    } else {
        std::u16string path = name;
        // A root such as "C:\" keeps its backslash; any longer path loses it, so that "C:\a\" and
        // "C:\a" reach the same directory.
        if (path.size() > 3 && path.back() == u'\\') path.pop_back();
        std::string key = FakeKey(path);
        // The path is tried as a directory first; a key of three characters is a root that already
        // ends in its backslash.
        if (const std::string* dir = ExactOrFolded(key.size() == 3 ? key : key + "\\"))
            return OpenDirectoryKey(*dir, *dir, node);
        // No such directory: the last component is taken as an entry of the directory before it. A
        // missing directory and a missing entry give different errors.
        size_t slash = LastSeparator(key, key.size());
        if (slash == std::string::npos) return ErrorPathNotFound;
        const std::string* dir = ExactOrFolded(key.substr(0, slash + 1));
        if (!dir) return ErrorPathNotFound;
        parentKey = *dir;
        entryKey = key.substr(slash + 1);
    }
    const FakeEntry* found = EntryIn(parentKey, entryKey);
    if (!found) return ErrorFileNotFound;
    if (access & FsList) return 267;
    *node = new FsNode{"", parentKey, entryKey, 0, UINT32_MAX, 0, parentKey + entryKey, found->alsoNamed};
    return 0;
}

void FakeClose(FsNode* node) { delete node; }

// Reads the tree at each call and keeps nothing in the node, so a change made after the open shows
// here.
uint32_t FakeQuery(FsNode* node, FsInfo* info) {
    *info = FsInfo{};
    // One volume serial for the whole fake, mount points included; those are told apart by
    // FakeMountOf.
    info->volumeSerial = 0x4B455354;
    if (!node->key.empty()) {
        info->attributes = AttrDirectory;
        info->fileIndex = IdentityOfKey(node->key);
        info->links = 1;
        // A directory's own attributes stand in its parent's listing.
        std::string parentKey, entryKey;
        // A root has no parent listing and keeps the plain directory attribute set above.
        if (SplitDirectoryKey(node->key, &parentKey, &entryKey))
            if (const FakeEntry* e = EntryIn(parentKey, entryKey)) {
                info->attributes = e->attributes;
                // The serial makes an entry put back under the same name tell another identity
                // when its serial differs.
                info->fileIndex += e->serial;
            }
        return 0;
    }
    const FakeEntry* e = EntryIn(node->parentKey, node->entryKey);
    if (!e) return ErrorFileNotFound;
    info->attributes = e->attributes;
    info->size = e->size;
    info->fileIndex = IdentityOfKey(node->parentKey + node->entryKey) + e->serial;
    info->links = e->alsoNamed.empty() ? 1 : 2;
    return 0;
}

// The listing tells each entry's identity as its open does, an alias's the directory's it shows.
uint32_t FakeIdentify(FsNode* node, FsIdentity* identity) {
    // FakeQuery fills info even when it fails, so identity is always written; only the error tells
    // whether it means anything.
    FsInfo info;
    uint32_t error = FakeQuery(node, &info);
    *identity = IdentityOf(info);
    return error;
}

void Fill(const FsNode& dir, const FakeEntry& e, FsEntry* out) {
    std::memset(out, 0, sizeof *out);
    out->attributes = e.attributes;
    out->size = e.size;
    // The dot entries keep the file id of 0 left by the memset.
    if (e.name != "." && e.name != "..") {
        std::string key = dir.key + EntryKey(e);
        // A directory is hashed with its closing backslash, the form of FsNode::key, so that the
        // hash agrees with the one FakeQuery takes.
        out->fileId = IdentityOfKey(e.attributes & AttrDirectory ? Shown(dir.via + EntryKey(e) + "\\", key + "\\") : key) +
                      e.serial;
    }
    // listedAs changes only what the listing shows. The identity above comes from the entry's own
    // name, so an open by the listed name can miss the entry or reach another.
    std::u16string name = e.listedAs.empty() ? TrueNameOf(e) : e.listedAs;
    std::string text = !e.listedAs.empty() ? FakeToText(e.listedAs, &out->lossy)
                       : e.wide.empty()    ? e.name
                                           : FakeToText(e.wide, &out->lossy);
    // A name too long for the field is listed with no units at all rather than cut, since a cut
    // name could be that of another entry.
    size_t units = name.size() <= FsNameUnits ? name.size() : 0;
    std::memcpy(out->name, name.data(), units * sizeof(char16_t));
    out->nameUnits = static_cast<uint32_t>(units);
    // The last byte is never written and stays zero from the memset, so a long text is cut but
    // terminated.
    std::strncpy(out->text, text.c_str(), sizeof out->text - 1);
}

uint32_t FakeNext(FsNode* dir, FsEntry* entry) {
    if (dir->key.empty()) return 267;
    auto it = Fake().dirs.find(dir->key);
    if (it == Fake().dirs.end()) return ErrorPathNotFound;
    // Tested before the end of the list: with a limit of 2 the third call fails, even in a
    // directory of exactly two entries.
    if (dir->next >= dir->failAt) return 5;
    // A directory without a single entry, dots included, answers the first call with another error
    // than a listing that has run out.
    if (dir->next >= it->second.size()) return dir->next == 0 ? ErrorFileNotFound : ErrorNoMoreFiles;
    Fill(*dir, it->second[dir->next++], entry);
    return 0;
}

uint32_t FakeRead(FsNode* file, void* buffer, uint32_t size, uint32_t* got) {
    *got = 0;
    const FakeEntry* e = EntryIn(file->parentKey, file->entryKey);
    if (!e) return ErrorFileNotFound;
    // A file without content reads as zeros for its stated size, so a large file needs no memory.
    uint64_t total = e->content.empty() ? e->size : e->content.size();
    // Gives at most what is left: a file of 10 bytes read by 4 gives 4, 4, 2 and then 0. The end
    // is a success with nothing read, not an error.
    uint64_t n = total - file->read < size ? total - file->read : size;
    if (e->content.empty()) std::memset(buffer, 0, static_cast<size_t>(n));
    else std::memcpy(buffer, e->content.data() + file->read, static_cast<size_t>(n));
    file->read += n;
    *got = static_cast<uint32_t>(n);
    return 0;
}

// The compressed size is a figure of its own in the entry, so it can be set to differ from the
// size.
uint32_t FakeCompressedSize(FsNode* file, uint64_t* size) {
    const FakeEntry* e = EntryIn(file->parentKey, file->entryKey);
    if (!e) return ErrorFileNotFound;
    *size = e->compressedSize;
    return 0;
}

// Removes at once rather than at the last close: the fake keeps no count of handles.
uint32_t FakeRemove(FsNode* node) {
    std::string parentKey = node->parentKey, entryKey = node->entryKey;
    // Directories lose their closing backslash here, so removeErrors, removeIgnored and removed
    // all name paths without one.
    std::string path = node->key.empty() ? parentKey + entryKey : node->key.substr(0, node->key.size() - 1);
    // The order of the checks matters: an error set for the path comes before the read-only
    // refusal, and that before a removal that is to be ignored.
    auto failure = Fake().removeErrors.find(path);
    if (failure != Fake().removeErrors.end()) return failure->second;
    FsInfo info = {};
    if (FakeQuery(node, &info) == 0 && (info.attributes & AttrReadOnly)) return 5;
    // Reports success and leaves the entry in place.
    if (Fake().removeIgnored.count(path)) return 0;
    if (!node->key.empty()) {
        const auto& entries = Fake().dirs[node->key];
        for (const FakeEntry& e : entries)
            if (e.name != "." && e.name != "..") return 145;   // directory not empty
        // The split comes before the erase, so a root is refused with its listing untouched.
        if (!SplitDirectoryKey(node->key, &parentKey, &entryKey)) return 5;
        Fake().dirs.erase(node->key);
    }
    auto& entries = Fake().dirs[parentKey];
    for (size_t i = 0; i < entries.size(); ++i)
        if (EntryKey(entries[i]) == entryKey) {
            // The directory's index is now out of date; the changed count makes the next IndexOf
            // rebuild it.
            entries.erase(entries.begin() + static_cast<long>(i));
            Fake().removed.push_back(path);
            // Called once the entry is gone and recorded. The lock is still held, but being
            // recursive it lets the callback use the table on this thread.
            if (Fake().onRemoved) Fake().onRemoved(path);
            return 0;
        }
    return ErrorFileNotFound;
}

uint32_t FakeSetAttributes(FsNode* node, uint32_t attributes) {
    std::string parentKey = node->parentKey, entryKey = node->entryKey;
    if (!node->key.empty()) {
        if (!SplitDirectoryKey(node->key, &parentKey, &entryKey)) return 5;
    }
    // May be null when this name was removed while the node was open; that is an error only if the
    // other name is gone as well.
    FakeEntry* e = EntryIn(parentKey, entryKey);
    // The handle still reaches the file through its other name.
    size_t slash = LastSeparator(node->alsoNamed, node->alsoNamed.size());
    FakeEntry* other = slash == std::string::npos
                           ? nullptr
                           : EntryIn(node->alsoNamed.substr(0, slash + 1), node->alsoNamed.substr(slash + 1));
    if (!e && !other) return ErrorFileNotFound;
    // Each name keeps its own directory bit, whatever the caller passes, so a file cannot turn
    // into a directory. Both names change together, as they are one file.
    for (FakeEntry* named : {e, other})
        if (named) named->attributes = (attributes & ~AttrDirectory) | (named->attributes & AttrDirectory);
    return 0;
}

// Another file system below each mount point: the nearest one above the entry tells.
uint32_t FakeMountOf(FsNode* node, uint64_t* mount) {
    // Works on the path taken, not on the directory's own key, so an alias below a mount point
    // belongs to that mount.
    const std::string& via = node->via;
    size_t best = 0;
    *mount = 1;
    // The longest matching point wins: with "C:\a\" and "C:\a\b\" set, "C:\a\b\c" belongs to the
    // second. The bit 2 set in its identity keeps it from ever being 1, the value for no mount
    // point.
    for (const std::string& point : Fake().mountPoints)
        if (point.size() > best && via.compare(0, point.size(), point) == 0) {
            best = point.size();
            *mount = IdentityOfKey(point) | 2;
        }
    return 0;
}

bool FakeFsToText(const char16_t* name, size_t units, char* text, size_t size, bool* lossy) {
    std::string t = FakeToText(std::u16string(name, units), lossy);
    // The terminator needs room too; a text that does not fit is refused and nothing is written to
    // the buffer.
    if (t.size() + 1 > size) return false;
    std::memcpy(text, t.c_str(), t.size() + 1);
    return true;
}

bool FakeFsToTrue(const char* text, TrueText* out) { return FakeToTrue(text, out); }

}  // namespace

// Directories come with their closing backslash, other entries without, unlike the paths that
// FakeRemove records.
std::string FakeNodePath(FsNode* node) { return node->key.empty() ? node->parentKey + node->entryKey : node->key; }

// Recursive, so that code called back under the lock can call the table again. A test that changes
// the tree while a walk's threads run has to hold it as well.
std::recursive_mutex& FakeFileSystemLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {

// Each call of the table holds the fake's lock: a walk lists on threads of its own.
template <auto Call>
struct Locked;
// Takes the result and parameter types from the function itself, so that Run has the same
// signature and fits the table's member.
template <typename R, typename... Args, R (*Call)(Args...)>
struct Locked<Call> {
    static R Run(Args... args) {
        std::lock_guard<std::recursive_mutex> hold(FakeFileSystemLock());
        return Call(args...);
    }
};

}  // namespace

const FsOps& FakeFileSystem() {
    static const FsOps ops = [] {
        // Starts with every member null, so a call added to FsOps but not set here would be null.
        FsOps fs = {};
        fs.Open = Locked<FakeOpen>::Run;
        fs.Close = Locked<FakeClose>::Run;
        fs.Query = Locked<FakeQuery>::Run;
        fs.Identify = Locked<FakeIdentify>::Run;
        fs.Next = Locked<FakeNext>::Run;
        fs.Read = Locked<FakeRead>::Run;
        fs.CompressedSize = Locked<FakeCompressedSize>::Run;
        fs.Remove = Locked<FakeRemove>::Run;
        fs.SetAttributes = Locked<FakeSetAttributes>::Run;
        fs.MountOf = Locked<FakeMountOf>::Run;
        fs.ToText = Locked<FakeFsToText>::Run;
        fs.ToTrue = Locked<FakeFsToTrue>::Run;
        return fs;
    }();
    return ops;
}

void AddFakeTree(const std::u16string& root, const std::vector<std::u16string>& lines) {
    std::string rootKey = FakeKey(root.size() > 3 ? root.substr(0, root.size() - 1) : root);
    if (root.size() > 3) rootKey += "\\";
    // Calls the form for narrow text with no lines, which leaves the making of the root to it; the
    // typed empty vector selects that form.
    if (!Fake().dirs.count(rootKey)) AddFakeTree(rootKey, std::vector<std::string>{});
    for (const std::u16string& line : lines) {
        std::u16string path = line;
        uint64_t size = 0;
        bool isDir = !line.empty() && line.back() == u'\\';
        size_t space = line.rfind(u' ');
        // What follows the last space must be a number, as stoull throws otherwise: a file line
        // with a space anywhere in its path has to end in a size.
        if (!isDir && space != std::u16string::npos) {
            path = line.substr(0, space);
            std::string digits(line.begin() + static_cast<long>(space) + 1, line.end());
            size = std::stoull(digits);
        }
        std::string dir = rootKey;
        size_t start = 0;
        for (;;) {
            size_t slash = path.find(u'\\', start);
            std::u16string name = path.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
            // Reached after the closing backslash of a directory line, when its last directory has
            // already been made.
            if (name.empty()) break;
            bool lossy = false;
            std::string text = FakeToText(name, &lossy);
            FakeEntry e;
            e.name = text;
            // Only a name the code page cannot hold gets a wide name; the narrow one is then what
            // a listing in the code page would show.
            if (lossy) {
                e.wide = name;
                e.name = BestFit(name);
            }
            // Taken only now, because EntryKey depends on whether wide was set.
            std::string key = dir + EntryKey(e);
            if (slash == std::u16string::npos) {
                e.attributes = 0x20;
                e.size = e.compressedSize = size;
                // Files are added without a look for an earlier one, so a repeated line lists the
                // file twice.
                Fake().dirs[dir].push_back(e);
                break;
            }
            // Several lines may share a directory; only the first one makes it and enters it in
            // its parent.
            if (!Fake().dirs.count(key + "\\")) {
                e.attributes = AttrDirectory;
                Fake().dirs[dir].push_back(e);
                // The dot entries stand in each new directory, so listing it begins with them and
                // it does not count as having no entries.
                Fake().dirs[key + "\\"] = {{".", AttrDirectory}, {"..", AttrDirectory}};
            }
            dir = key + "\\";
            start = slash + 1;
        }
    }
}

// The file system as the walk, the deletion and the archiver reach it: one table of
// functions, filled by name. An entry is named by its true name, the UTF-16 text the
// file system holds; the code page 932 text of a name is for showing and reporting.
// The Win32 side opens and lists through handles and NT paths, so that no Win32 path
// parsing (trailing dots and blanks, best fit, MAX_PATH) changes which entry is meant.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/true_name.h"

// File attributes, as the platform gives them.
enum : uint32_t {
    AttrReadOnly = 0x01,
    AttrDirectory = 0x10,
    AttrReparsePoint = 0x400,
    AttrCompressed = 0x800,
};

enum : uint32_t {
    FsNameUnits = 255,                  // longest name a directory lists
    FsTextBytes = 2 * FsNameUnits + 1,  // its code page 932 text and the terminator
};

// One entry of a directory listing. "." and ".." come as the system lists them.
struct FsEntry {
    uint32_t attributes;                // 0x10 directory, 0x400 reparse point, 0x800 compressed
    uint64_t size;
    uint64_t created, accessed, written;   // Windows file times
    // The entry's file index as the listing tells it (0 where it does not): what its
    // name opens must be this entry, or the name reaches another one (see HostLacksName).
    uint64_t fileId;
    uint32_t nameUnits;
    char16_t name[FsNameUnits + 1];     // the true name, terminated
    // True when text is not the name: code page 932 lacks one of its characters
    // (each such character shows as "?", so the text names no real entry).
    bool lossy;
    char text[FsTextBytes];
};

// What an open entry is, asked through its own handle.
struct FsInfo {
    uint32_t attributes;
    uint64_t size;
    uint64_t created, accessed, written;
    uint32_t volumeSerial;              // with fileIndex, the entry's identity
    uint64_t fileIndex;
    uint32_t links;
};

// An entry's identity: with the volume, its file index.
struct FsIdentity {
    uint32_t volume;
    uint64_t index;
};
inline FsIdentity IdentityOf(const FsInfo& info) { return {info.volumeSerial, info.fileIndex}; }
inline bool operator==(const FsIdentity& a, const FsIdentity& b) { return a.volume == b.volume && a.index == b.index; }

// An open entry (a handle on the Win32 side).
struct FsNode;

// What an entry is opened for; the bits combine.
enum : uint32_t {
    FsList = 1,            // a directory, to list and to open children relative to it
    FsRead = 2,            // a file's contents
    FsExamine = 4,         // attributes and identity only
    FsRemove = 8,          // removal through the handle
    FsWriteAttributes = 16,
};

// Results are 0 or a Win32 error code; nothing sets the platform's last error.
struct FsOps {
    // parent null: name is a full path ("X:\..." or "\\server\share\..."), as the user
    // or the picker spelt it. Otherwise name is one true name inside the directory
    // parent, opened relative to it, never through a path. A reparse point at the
    // entry itself is opened, not followed.
    uint32_t (*Open)(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node);
    void (*Close)(FsNode* node);
    uint32_t (*Query)(FsNode* node, FsInfo* info);
    // The identity alone, which a walk asks of every directory: fewer questions than Query.
    uint32_t (*Identify)(FsNode* node, FsIdentity* identity);
    // The next entry of a directory opened with FsList; 18 (no more files) after the
    // last one, 2 (file not found) when the directory lists nothing at all.
    uint32_t (*Next)(FsNode* directory, FsEntry* entry);
    uint32_t (*Read)(FsNode* file, void* buffer, uint32_t size, uint32_t* got);
    // The space a compressed file takes on disk.
    uint32_t (*CompressedSize)(FsNode* file, uint64_t* size);
    // The entry goes when its last handle closes (a directory only when empty).
    uint32_t (*Remove)(FsNode* node);
    uint32_t (*SetAttributes)(FsNode* node, uint32_t attributes);
    // Which mounted file system the open entry lies on, as a number that only compares:
    // a directory on another one than the directory holding it is a folder another file
    // system is mounted on. 0 when the platform cannot tell (on Windows such a folder is
    // a reparse point, opened as itself).
    uint32_t (*MountOf)(FsNode* node, uint64_t* mount);

    // The code page 932 text of units code units of a true name into text (size
    // bytes, terminated); lossy as in FsEntry. False when it does not fit.
    bool (*ToText)(const char16_t* name, size_t units, char* text, size_t size, bool* lossy);
    // The true form of a code page 932 text: a path the user gave, or a row's text
    // whose names all convert without loss.
    bool (*ToTrue)(const char* text, TrueText* out);
};

// The table in force; set once at start-up (or by a test).
extern const FsOps* Fs;

inline bool IsDotName(const FsEntry& entry) { return IsDotName(entry.name, entry.nameUnits); }

// What an entry opened by a listed name reached: 0 when it is the listed entry (or the
// listing tells no file id), otherwise 1113 for a name the host lacks, 1006 for any other
// (swapped meanwhile).
uint32_t ReachedOther(const char16_t* name, size_t units, uint64_t listedId, uint64_t reachedId);

// The directories a walk is inside, outermost first. A directory whose identity is one of
// them is met again below itself (a bind mount of an ancestor, say): no walk enters it.
class FsAncestry {
public:
    bool Holds(const FsIdentity& identity) const;
    bool Holds(const FsInfo& info) const { return Holds(IdentityOf(info)); }
    void Enter(const FsIdentity& identity) { chain_.push_back(identity); }
    void Enter(const FsInfo& info) { Enter(IdentityOf(info)); }
    void Leave() { chain_.pop_back(); }

private:
    std::vector<FsIdentity> chain_;
};

// The error of a directory met again below itself: the system cannot resolve the name,
// as for a loop of links.
enum : uint32_t { ErrorDirectoryCycle = ErrorCantResolveFilename };
// The error of a folder another file system is mounted on, which neither the deletion
// nor the archiver crosses into.
enum : uint32_t { ErrorOtherFileSystem = ErrorNotSameDevice };

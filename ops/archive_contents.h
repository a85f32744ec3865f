// What an archive just made holds, read back from its headers, so that the deletion
// after archiving removes only what the archive holds: the entries below the packed
// directory as the archive names them, with the size and last-write time each had
// when the archiver read it. LHA headers of levels 0, 1 and 2 are read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/file_system.h"

struct ArchivedEntry {
    TrueText path;         // below the packed directory, names joined by "\"; "" for the directory itself
    bool directory;
    uint64_t size;
    // The last-write time as a Windows file time, and how exactly it is known: to the
    // file time's own unit (a Windows time header), to the second (a Unix time), or not
    // at all (an MS-DOS time in local time, which cannot confirm an entry unchanged).
    uint64_t written;
    enum Precision { Exact, Seconds, Unknown } precision;
};

struct ArchiveContents {
    std::vector<ArchivedEntry> entries;   // sorted by path
    bool archiveKnown;                    // the archive file's own identity, which never goes
    uint32_t archiveVolume;
    uint64_t archiveIndex;
};

// Reads size bytes at offset into buffer; *got short only at the end. 0 or an error code.
typedef uint32_t (*ArchiveReadAt)(void* context, uint64_t offset, void* buffer, uint32_t size, uint32_t* got);

// The entries of the archive below the directory named root (its name as the archive
// holds it, code page 932; empty when a drive root was packed), their names made true
// through Fs. 0, or an error code: 13 (ERROR_INVALID_DATA) for bytes that are no
// archive or end inside one, or the read's own error.
uint32_t ReadArchiveContents(ArchiveReadAt read, void* context, const char* root, ArchiveContents* out);

// The deletion's question after archiving (DeleteOps::MayRemove, context an
// ArchiveContents): 0 when the archive holds the entry as it is now; 1168 (ERROR_NOT_FOUND)
// for an entry it does not hold (made after the archiver read the directory, or left out
// as a link) and for the archive itself; 1006 (ERROR_FILE_INVALID) for a file changed
// since it was read (another size or last-write time, or a time the archive cannot confirm).
uint32_t MayRemoveArchived(void* contents, const TrueText& path, const FsInfo& info);

const uint32_t ErrorNotArchived = ErrorNotFound, ErrorChangedSinceArchived = ErrorFileInvalid, ErrorNoArchive = ErrorInvalidData;

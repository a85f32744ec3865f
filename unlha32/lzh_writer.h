// Writes an LHA archive of directory trees: every file -lh5- (or -lh0- when that
// would not shrink it), every directory as an entry, level-2 headers. The archive
// is built in a work file and put under its name only when complete.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unlha32/archive_fs.h"

enum ArchiveResult {
    ArchiveOk = 0,
    ArchiveBadCommand = 1,      // command line not understood
    ArchiveSourceMissing = 2,   // a named source cannot be found
    ArchiveReadError = 3,       // a file or directory cannot be read
    ArchiveWriteError = 4,      // the archive cannot be written (disk full, no access)
    ArchiveSelfInclusion = 5,   // the archive would lie inside a tree it packs
    ArchiveTooLarge = 6,        // a file of 4 GiB or more
    ArchiveBusy = 7,            // another request is running
    ArchiveNameNotHeld = 8,     // a name the archive cannot hold, or no entry can have
};

// The largest file an entry holds: its sizes are 32-bit.
const uint64_t LargestArchiveEntry = 0xFFFFFFFFull;

struct ArchiveJob {
    std::string archive;        // the archive file to make (code page 932, as the command line gives it)
    std::string workDir;        // where the work file goes; empty: beside the archive
    std::vector<std::string> sources;   // directories (or files) to pack
};

// Entry names are relative to each source's parent: packing C:\A\SRC gives SRC\...,
// packing a root gives the root's contents. Links to directories are left out.
// "Inside" is told by identity (volume and file index): the archive may not lie in
// any directory the walk packs, whatever name that directory is reached by. Returns
// an ArchiveResult; error gets a text naming the first entry that failed, and
// systemError (when given) the system's error code of that failure.
int WriteArchive(const ArcFs& fs, const ArchiveJob& job, std::string* error, uint32_t* systemError = nullptr);

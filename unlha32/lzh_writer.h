// Writes an LHA archive of directory trees: every file -lh5- (or -lh0- when that
// would not shrink it), every directory as an entry, level-2 headers. The archive
// is built in a temporary file of the work directory and put under its name only
// when complete.
#pragma once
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
};

struct ArchiveJob {
    std::string archive;        // the archive file to make
    std::string workDir;        // where the temporary file goes; empty: beside the archive
    std::vector<std::string> sources;   // directories (or files) to pack
};

// Entry names are relative to each source's parent: packing C:\A\SRC gives SRC\...,
// packing a root gives the root's contents. Returns an ArchiveResult; error gets a text.
int WriteArchive(const ArcFs& fs, const ArchiveJob& job, std::string* error);

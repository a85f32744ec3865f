// What the compress command checks before it calls the archiver: the archive's header
// holds code page 932 names and 32-bit sizes, and the archiver refuses a whole tree
// for one entry it cannot pack, so every such entry is found first and named, and the
// run is not made. The tree is walked as the archiver walks it (through Fs, links to
// directories left out), and the directory the archive goes into is compared with
// every directory of the walk by identity: saved there under any other name (another
// drive letter for the same folder, a link, a short name), it would be packed, and
// deleted with the tree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"

struct ArchiveProblem {
    std::string path;      // as the user reads it, code page 932 ("?" where it lacks a character)
    uint32_t error;        // 1113 a name the code page lacks, 123 a name no entry can have,
                           // 223 a file of 4 GiB or more, else the error of a directory not listed
};

struct ArchiveSourceCheck {
    std::vector<ArchiveProblem> problems;   // in the order of the walk
    // Directories the archiver leaves out without refusing the run, as it leaves a linked
    // one: 1921 for one met again below itself, 17 for one another file system is mounted on.
    std::vector<ArchiveProblem> leftOut;
    bool archiveInside;                     // the archive's directory is one the walk packs
};

// Walks the directory truePath (path: its text) through fs and compares its directories
// with archiveDirectory (a full true path; the system resolves its links and other names).
// A directory the archive's directory cannot be opened as counts as inside.
ArchiveSourceCheck CheckArchiveSource(const FsOps& fs, const char* path, const TrueText& truePath,
                                      const TrueText& archiveDirectory);

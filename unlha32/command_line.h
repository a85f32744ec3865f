// The archiver's command line: a command letter, switches, the archive, the sources.
//   a -r2xw<work dir> "archive" "directory" ...
// Quoted or bare words; the work directory follows w directly, quoted or bare, and
// may hold blanks (bare, it then runs up to the blank before the next quoted word).
// An empty one means the archive's own directory.
#pragma once
#include <string>

#include "unlha32/lzh_writer.h"

// Fills job from text; false with error text for a line it cannot carry out.
bool ParseCommandLine(const char* text, ArchiveJob* job, std::string* error);

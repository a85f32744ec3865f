// The texts the compress command hands to the archiver library: the archive name
// it proposes in the save dialog and the command line.
#pragma once
#include <cstddef>

// The proposed archive file name for a directory path: "D.lzh" for the root D:\,
// otherwise the last component cut at its first dot, with ".lzh".
// name holds size bytes; returns 0, or -1 when the name does not fit.
int ProposeArchiveName(const char* path, char* name, size_t size);

// " a -r2xw"<workDir>" "<archive>" "<directory>"", the directory without a trailing
// backslash unless it is a drive root. The work directory is quoted like the other
// two, so that no setting adds a switch or a file. Returns 0, or -1 when one of the
// three holds a quotation mark (no Windows path does) or the text would not fit in
// size bytes (nothing is cut short, line then holds an empty text).
int BuildArchiveCommandLine(const char* workDir, const char* archive, const char* directory,
                            char* line, size_t size);

// True when path can stand between quotation marks on the archiver's command line.
bool QuotablePath(const char* path);

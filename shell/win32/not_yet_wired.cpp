// NOT YET WIRED: a stand-in for the compress command's work, which has not landed yet.
// It attempts nothing; this file goes as soon as the real function exists.
#include "ops/win32/archive.h"

int CompressDirectory(const char*) { return -1; }

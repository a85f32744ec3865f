// The archive writer's platform on POSIX systems (the native tests and the benchmark):
// a file-system table over descriptors (openat, fdopendir, fstat) that lists and
// opens as Wine does, with UTF-8 names on disk, and the archive written with POSIX calls.
#pragma once
#include "unlha32/archive_fs.h"

const ArcFs& PosixArcFs();

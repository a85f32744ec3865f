// The archive writer's file system on POSIX systems (the native tests and the benchmark).
#pragma once
#include "unlha32/archive_fs.h"

const ArcFs& PosixArcFs();

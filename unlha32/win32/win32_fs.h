// The archive writer's platform on Win32: the program's file-system table for what it
// packs, and wide calls on \\?\ paths for the archive and its work file.
#pragma once
#include <windows.h>

#include "unlha32/archive_fs.h"

const ArcFs& Win32ArcFs();

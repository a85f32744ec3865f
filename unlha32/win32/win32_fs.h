// The archive writer's file system on Win32, with code page 932 paths.
#pragma once
#include <windows.h>

#include "unlha32/archive_fs.h"

const ArcFs& Win32ArcFs();
// The system error of the last failed file-system step (0 when none failed).
extern DWORD LastFsFailure;

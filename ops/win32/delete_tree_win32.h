// The deletion command with the real file system, message boxes and main window.
#pragma once
#include "ops/delete_tree.h"

// The platform steps of a deletion on Win32.
const DeleteOps& Win32DeleteOps();

// What the delete and compress commands call: the selected row's full path without a
// trailing backslash, ScanRoot as rescanPath, recursive 1. Returns 0.
int DeleteTree(const char* path, const char* rescanPath, int recursive);
// The same for a row whose text is not its true path.
int DeleteTree(const char* path, const TrueText& truePath, const char* rescanPath, int recursive);

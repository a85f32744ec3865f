// The real deletion with the command state and the redisplay left out, for the Windows
// tests that look only at what is removed, asked and reported.
#pragma once
#include "ops/delete_tree.h"

// Win32DeleteOps() asking through confirm, with no command state, no rescan and no
// redisplay.
DeleteOps QuietDeletionOps(bool (*confirm)(const char* text, const char* caption));

// The deletion's platform steps on Win32: links told and removed as themselves.
#pragma once
#include "ops/delete_tree.h"

// The link check, the link removal, the removal of a name no Windows entry can have, the
// check that a removed entry is gone and the process's current directory; the questions, the command state and the redisplay are
// the caller's to add.
DeleteOps Win32DeleteOps();

// The deletion as the main window runs it.
#pragma once
#include "ops/delete_tree.h"

// The platform's steps, with the questions asked over the main window, the busy state,
// the rescan of the scan root into the list and its top level, and the drive line.
DeleteOps WindowDeletion();

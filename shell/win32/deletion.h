// The deletion as the main window runs it.
#pragma once
#include "ops/delete_tree.h"
#include "shell/row_texts.h"

// The platform's steps, with the questions asked over the main window, the busy state,
// the rescan of the scan root into the list and its top level, and the drive line. The
// deletion's question shows what the scan counted in the chosen directory; answered: the
// user has just agreed to it already (it is not asked again).
DeleteOps WindowDeletion(const DirFigures& chosen, bool answered = false);

// The busy state of a deletion, spanning its rescan, and the rescan itself: the list back
// at the top level of rescanPath (or "中断" when stopped).
void DeletionBusy(bool busy);
void RescanAfterDeletion(const char* rescanPath);

// The walk on one thread, each directory opened and listed as the walk reaches it: the
// oracle the walk that lists ahead is held to. Same arguments as WalkDirectory.
#pragma once
#include "engine/walk.h"

void ReferenceWalk(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   const TrueText& truePath, int32_t depth, int32_t depthLimit);

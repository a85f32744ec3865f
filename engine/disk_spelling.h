// The spelling a path has on disk, for the platform calls of a walk.
#pragma once
#include <cstddef>

// Copies path (a drive path "X:\...") into out with each component spelt as the
// file system lists it. The scan path arrives upper-cased; on a case-sensitive
// file system behind Wine every call with such a path has each component looked
// up by a listing of its parent, which costs more than the enumeration itself.
// A component that cannot be listed, has wildcards, or is listed under another
// name (a short name) keeps its spelling; out always has path's length.
void SpellAsOnDisk(const char* path, char* out, size_t size);

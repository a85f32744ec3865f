/*
 * Keeps two places and a level behind read-only views; both records are written through Set, so
 * text and true path change together.
 */
#include "engine/places.h"
#include "engine/file_system.h"
#include <cstring>

namespace {

Place listed;
Place scanRoot;
int level = 1;

// The text may be the place's own, or the other place's.
void Set(Place* place, const char* text, const TrueText& truePath) {
    size_t n = std::strlen(text);
    if (n >= PathBufferSize) n = PathBufferSize - 1;
    // memmove because SetCurrentPath(CurrentPath) copies the buffer onto itself.
    std::memmove(place->text, text, n);
    place->text[n] = '\0';
    place->truePath = truePath;
}

}  // namespace

// Bound to the records' own storage, so these views follow later writes.
const char* const CurrentPath = listed.text;
const TrueText& CurrentTruePath = listed.truePath;
const int& CurrentLevel = level;
const char* const ScanRoot = scanRoot.text;
const TrueText& ScanRootTruePath = scanRoot.truePath;

void SetCurrentPath(const char* text, const TrueText& truePath) { Set(&listed, text, truePath); }

void SetCurrentPath(const char* text) {
    TrueText truePath;
    // A failed conversion leaves the true path empty, never partly filled.
    if (!Fs->ToTrue(text, &truePath)) truePath.clear();
    Set(&listed, text, truePath);
}

void SetCurrentLevel(int depth) { level = depth; }

void SetScanRoot(const char* text, const TrueText& truePath) { Set(&scanRoot, text, truePath); }

void CurrentPathToScanRoot() { Set(&listed, scanRoot.text, scanRoot.truePath); }

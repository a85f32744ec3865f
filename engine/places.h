// The places the list shows: the listed directory and its level, and the root of the last
// complete scan. A place is one record of its code page 932 text (the rows, the title, the
// reports) and its true path (what the platform is asked by); the two differ at most in
// case, and the text may show "?" for a character the code page lacks. Only the setters
// below write a place: the names are read-only views of the records.
#pragma once
#include "engine/true_name.h"

enum { PathBufferSize = 1024 };

struct Place {
    char text[PathBufferSize];
    TrueText truePath;
};

// The listed directory (a scan's root ends in a backslash, both halves) and its depth, 1
// for the top level of a scan.
extern const char* const CurrentPath;
extern const TrueText& CurrentTruePath;
extern const int& CurrentLevel;
// The root of the last complete scan, ending in a backslash; empty before any.
extern const char* const ScanRoot;
extern const TrueText& ScanRootTruePath;

// The listed directory := text (cut to the buffer) with its true
// path: the shown form of truePath, or truePath in other case.
void SetCurrentPath(const char* text, const TrueText& truePath);
// The same for a directory as the user or the picker spelt it: its true path is the text's.
void SetCurrentPath(const char* text);
void SetCurrentLevel(int level);
// The scan root := text with its true path.
void SetScanRoot(const char* text, const TrueText& truePath);
// The listed directory := the scan root, with its true form.
void CurrentPathToScanRoot();

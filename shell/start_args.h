// The command line of the program: option letters and the start directory.
#pragma once
#include "engine/state.h"

struct StartArguments {
    bool driveRatio;      // "/A"
    bool extensionMode;   // "/E"
    bool flash;           // "/F"
    bool iconise;         // "/I"
    bool hasDirectory;    // a start directory of an acceptable form was given
    char directory[PathBufferSize];  // without a trailing backslash unless a drive root
};

// Reads argv[1..argc-1]. The first argument that is not an option is the start directory;
// it is kept only when it fits the buffer and is a drive-letter absolute path ("D:\...").
// Whether it exists is the caller's test.
void ParseStartArguments(int argc, const char* const* argv, StartArguments* out);

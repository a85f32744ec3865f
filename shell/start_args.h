// The command line of the program: option letters and the start directory.
#pragma once
#include "engine/file_system.h"
#include "engine/state.h"
#include <vector>

struct StartArguments {
    bool driveRatio;      // "/A"
    bool extensionMode;   // "/E"
    bool flash;           // "/F"
    bool iconise;         // "/I"
    bool hasDirectory;    // a start directory of an acceptable form was given
    // The start directory without a trailing backslash unless a drive root: as the user
    // spelt it (the platform is asked by it), and its code page 932 text, a "?" for each
    // character the code page lacks.
    TrueText directory;
    char text[PathBufferSize];
};

// Reads the arguments after the program's name, in their true (UTF-16) form, so that a
// directory whose name the code page lacks is still named exactly. The first argument
// that is not an option is the start directory; it is kept only when its text fits the
// buffer and it is a drive-letter absolute path ("D:\..."). Whether it exists is the
// caller's test.
void ParseStartArguments(const std::vector<TrueText>& args, StartArguments* out);

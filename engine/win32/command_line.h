// The program's arguments in their wide form, so that a path whose names the code page
// lacks arrives as the user typed it (the narrow argument vector holds best-fit text).
#pragma once
#include "engine/file_system.h"
#include <vector>

// The arguments after the program's name, split as CommandLineToArgvW splits them.
std::vector<TrueText> CommandLineArguments();

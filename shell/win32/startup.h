// The steps of start-up between the settings and the message loop.
#pragma once
#include "engine/file_system.h"
#include <windows.h>
#include <vector>

// The name of the user's guide, shipped beside the program.
extern const char GuideFileName[];
// HelpPath from the program's own path: its extension replaced by ".hlp"; GuidePath: the
// guide in the program's folder.
void DeriveHelpPath(const char* programPath);
// Values the registry may hold that the program cannot use are replaced by their defaults:
// sort codes and display modes out of range, a font no dialog makes, a window size too small
// or too large, a window place whose title bar no screen shows.
void RepairLoadedSettings();
// Creates the main window at the place of the settings; null when that fails.
HWND CreateMainWindow(int show);
// Applies the option letters and scans the start directory, if one is given; args are
// the arguments after the program's name.
void StartFromCommandLine(const std::vector<TrueText>& args);
// Runs the message loop until the quit message; returns its code. A quit met inside a
// drain is posted again here, once the work that met it has unwound.
int RunMessageLoop(HACCEL accelerators);

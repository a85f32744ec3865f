// Pictures the Windows tests leave for people to look at.
#pragma once
#include <windows.h>
#include <string>

// file in the artifacts folder: KESTREL_ARTIFACTS when set, else artifacts\ beside the
// sources. The folder is made where it is missing.
std::string ArtifactPath(const std::string& file);

// Copies the window's place on the screen, once its pending paints are done, into a 24-bit
// BMP file in the artifacts folder. False when the window has no size or the file cannot
// be written.
bool SaveWindowPicture(HWND window, const std::string& file);

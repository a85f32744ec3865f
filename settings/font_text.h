// The list font as the registry keeps it: "face,h w esc orient weight italic
// underline strikeout charset outprec clipprec quality pitchfamily".
#pragma once
#include "settings/settings.h"
#include <cstddef>

enum { FontTextSize = 1024, FaceSearchLimit = 160, FaceNameMax = 31 };

extern const char DefaultFontText[];

// Writes the font text of font into text (size bytes, always terminated).
void FormatFontText(const LogFont& font, char* text, size_t size);

// Reads text into font. The face name is what comes before the first comma
// (searched in the first 160 bytes), cut to 31 bytes on a character boundary;
// without a comma the whole (cut) text is the face and no numbers are read.
// The numbers are read in order up to the first one that is not a number;
// a field without a number, or whose number does not fit it, keeps its value.
void ParseFontText(const char* text, LogFont* font);

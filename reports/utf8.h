// True (UTF-16) texts as UTF-8, the encoding of the CSV files, and back.
#pragma once
#include "engine/file_system.h"
#include <cstddef>
#include <string>

// Appends text as UTF-8; a lone surrogate, which UTF-8 cannot hold, becomes U+FFFD.
void AppendUtf8(const TrueText& text, std::string* out);
std::string Utf8Of(const TrueText& text);

// The UTF-16 form of UTF-8 bytes; false for bytes that are not UTF-8.
bool TrueOfUtf8(const std::string& bytes, TrueText* out);

// How many of the size bytes are UTF-8 before the first that is not (size when all are).
size_t Utf8Prefix(const char* bytes, size_t size);

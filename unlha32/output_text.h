// The text handed back to the caller's output buffer.
#pragma once
#include <cstddef>
#include <string>

// Copies as much of text into out (size bytes, terminator included) as fits in whole
// characters: a cut through a double-byte character would leave a lone lead byte that
// joins whatever the caller appends. Nothing is written when out is null or size 0.
void CopyOutputText(char* out, size_t size, const std::string& text);

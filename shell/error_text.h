// The texts of the error list's lines, for the operating-system errors it knows.
#pragma once
#include <cstdint>

// The English text of a known error code; null for a code outside the table.
const char* ErrorCodeText(uint32_t code);

// Line 1 of an error: "ErrorCode=<code>", then " : " and the table's text of the code, or
// for a code the table lacks the system's text when there is one (systemText, "" for none).
// Writes at most size bytes, terminator included.
void FormatErrorLine(char* line, unsigned size, uint32_t code, const char* systemText);

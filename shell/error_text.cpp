/*
 * Turns a system error number into one line of text, using a small fixed table of English
 * messages. The formatter asks the lookup first and turns to the caller's system text only when
 * the lookup returns null. The texts are string literals, so a returned pointer stays valid and is
 * not to be freed.
 */
#include "shell/error_text.h"
#include <cstdio>

namespace {

struct ErrorText {
    uint32_t code;
    const char* text;
};

// The codes are distinct, so the order of the rows does not affect the lookup.
const ErrorText errorTexts[] = {
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {10, "The environment is incorrect."},
    {15, "The system cannot find the drive specified."},
    {16, "The directory cannot be removed."},
    {17, "The system cannot move the file to a different disk drive."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {21, "The device is not ready."},
    {39, "The disk is full."},
    {80, "The file exists."},
    {82, "The directory or file cannot be created."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {145, "The directory is not empty."},
    {161, "The specified path is invalid."},
};

}  // namespace

const char* ErrorCodeText(uint32_t code) {
    for (const ErrorText& e : errorTexts)
        if (e.code == code) return e.text;
    return nullptr;
}

void FormatErrorLine(char* line, unsigned size, uint32_t code, const char* systemText) {
    const char* text = ErrorCodeText(code);
    // An empty systemText counts as none; otherwise the line would end in a bare " : ".
    if (!text && systemText && systemText[0]) text = systemText;
    // The cast makes codes above 0x7FFFFFFF print as negative numbers.
    if (text)
        std::snprintf(line, size, "ErrorCode=%d : %s", static_cast<int>(code), text);
    else
        std::snprintf(line, size, "ErrorCode=%d", static_cast<int>(code));
}

// The system error numbers the windowless code meets or reports, by the platform's names
// (ERROR_FILE_NOT_FOUND is ErrorFileNotFound). The Win32 side uses the platform's own.
#pragma once
#include <cstdint>

enum : uint32_t {
    ErrorFileNotFound = 2,
    ErrorPathNotFound = 3,
    ErrorAccessDenied = 5,
    ErrorInvalidData = 13,
    ErrorNotSameDevice = 17,
    ErrorNoMoreFiles = 18,
    ErrorSharingViolation = 32,
    ErrorFileExists = 80,
    ErrorInvalidParameter = 87,
    ErrorDiskFull = 112,
    ErrorCallNotImplemented = 120,
    ErrorInvalidName = 123,
    ErrorDirNotEmpty = 145,
    ErrorFilenameExcedRange = 206,
    ErrorFileTooLarge = 223,
    ErrorDirectory = 267,
    ErrorFileInvalid = 1006,
    ErrorNoUnicodeTranslation = 1113,
    ErrorIoDevice = 1117,
    ErrorNotFound = 1168,
    ErrorCantResolveFilename = 1921,
};

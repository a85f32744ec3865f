/*
 * Passes bytes to WriteFile in pieces of at most 1 MiB, so each length fits a DWORD, and stops at
 * the first piece not wholly written.
 */
#include "reports/win32/file_sink.h"

bool WriteWhole(HANDLE file, const char* bytes, size_t n, DWORD* error) {
    while (n > 0) {
        DWORD piece = n > (1u << 20) ? (1u << 20) : static_cast<DWORD>(n), written = 0;
        if (!WriteFile(file, bytes, piece, &written, nullptr)) {
            *error = GetLastError();
            return false;
        }
        if (written != piece) {
            *error = ERROR_DISK_FULL;
            return false;
        }
        bytes += piece;
        n -= piece;
    }
    return true;
}

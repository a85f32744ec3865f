/*
 * Wraps ReadFile as a ByteSource callback; the source keeps the pointer, so the HANDLE variable
 * must outlive it.
 */
#include "reports/win32/file_source.h"

namespace {

uint32_t ReadFileBytes(void* context, char* buffer, size_t size, size_t* got) {
    DWORD n = 0;
    *got = 0;
    if (!ReadFile(*static_cast<HANDLE*>(context), buffer, static_cast<DWORD>(size), &n, nullptr)) return GetLastError();
    *got = n;
    return 0;
}

}  // namespace

ByteSource FileByteSource(HANDLE* file) { return ByteSource{file, ReadFileBytes}; }

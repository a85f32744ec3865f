/*
 * Respells a drive path in place, component by component from the left, so each lookup uses
 * parents already spelt as on disk. "C:\WINDOWS\A" is looked up as "C:\WINDOWS", then perhaps as
 * "C:\Windows\A".
 */
#include "engine/disk_spelling.h"
#include "engine/cp932.h"
#include "engine/host.h"
#include <cstring>

namespace {

bool Respellable(const char* component, size_t length) {
    if (length == 0) return false;
    // Comparing length bytes with ".." catches both "." and "..".
    if (length <= 2 && std::strncmp(component, "..", length) == 0) return false;
    for (size_t i = 0; i < length; ++i)
        if (component[i] == '*' || component[i] == '?') return false;
    return true;
}

// out[0..end) is the path up to and including the component at out + start.
void Respell(char* out, size_t start, size_t end) {
    char saved = out[end];
    // Ends the path after this component for the lookup; the saved byte is put back below.
    out[end] = '\0';
    FindEntry entry;
    void* search = Host->FindFirst(out, &entry);
    if (search) {
        size_t length = end - start;
        // Only a name of equal length is copied, so later offsets stay valid.
        if (std::strlen(entry.name) == length && Host->CompareNoCase(entry.name, out + start) == 0)
            std::memcpy(out + start, entry.name, length);
        Host->FindClose(search);
    }
    out[end] = saved;
}

}  // namespace

void SpellAsOnDisk(const char* path, char* out, size_t size) {
    size_t length = std::strlen(path);
    if (length + 1 > size) length = size - 1;
    std::memcpy(out, path, length);
    out[length] = '\0';
    bool drivePath = length >= 3 && out[1] == ':' && out[2] == '\\' &&
                     ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'));
    if (!drivePath) return;
    // Failed lookups may change the last error, so the caller's value is kept and restored.
    uint32_t error = Host->LastError();
    size_t start = 3;
    for (const char* p = out + 3;; p = NextChar932(p)) {
        if (*p == '\\' || *p == '\0') {
            size_t end = static_cast<size_t>(p - out);
            if (Respellable(out + start, end - start)) Respell(out, start, end);
            if (*p == '\0') break;
            start = end + 1;
        }
    }
    Host->SetLastError(error);
}

#include "shell/paths.h"
#include "engine/cp932.h"
#include "engine/state.h"
#include <cstring>

void TrimTrailingBackslash(char* path) {
    size_t length = std::strlen(path);
    if (length <= 3) return;
    const char* last = FindLastChar932(path, '\\');
    if (last == path + length - 1) path[length - 1] = '\0';
}

bool AppendBackslash(char* path, size_t size) {
    size_t length = std::strlen(path);
    if (length <= 3) return true;
    const char* last = FindLastChar932(path, '\\');
    if (last == path + length - 1) return true;
    // Counts the new backslash and the terminator: length 7 needs 9 bytes.
    if (length + 2 > size) return false;
    path[length] = '\\';
    path[length + 1] = '\0';
    return true;
}

void CutAfterLastBackslash(char* path) {
    char* last = FindLastChar932(path, '\\');
    if (last) last[1] = '\0';
}

void ParentDirectory(char* path) {
    size_t length = std::strlen(path);
    if (length <= 3) return;
    const char* last = FindLastChar932(path, '\\');
    if (last == path + length - 1) path[length - 1] = '\0';
    char* parent = FindLastChar932(path, '\\');
    if (parent) parent[1] = '\0';
}

const char* LastComponent(const char* name) {
    const char* last = FindLastChar932(name, '\\');
    return last ? last + 1 : name;
}

bool JoinPath(char* out, const char* dir, const char* component) {
    size_t a = std::strlen(dir), b = std::strlen(component);
    // The extra 1 reserves a later backslash: 1022 characters pass, 1023 fail.
    if (a + b + 1 > PathBufferSize - 1) return false;
    std::memcpy(out, dir, a);
    std::memcpy(out + a, component, b + 1);
    return true;
}

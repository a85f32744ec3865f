/*
 * Checks the form of a path, then each name between backslashes, without touching the disk.
 */
#include "shell/recycle_path.h"

bool ShellNamesExactly(const TrueText& path) {
    const bool drivePath = path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
    const bool networkPath = path.compare(0, 2, u"\\\\") == 0 && path.compare(0, 4, u"\\\\?\\") != 0;
    // size() leaves out the terminator, so 259 units pass and 260 do not.
    if (!(drivePath || networkPath) || path.size() >= ShellPathLimit || path.find_first_of(u"*?/") != TrueText::npos)
        return false;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find(u'\\', start);
        if (end == TrueText::npos) end = path.size();
        // Empty names, as between doubled backslashes, are skipped.
        if (end > start && (path[end - 1] == u'.' || path[end - 1] == u' ')) return false;
        start = end + 1;
    }
    return true;
}

/*
 * Queries the drive named by the path's first letter for the status bar; a failed query leaves the
 * old text there, yet the focus still moves.
 */
#include "drive/drive_line.h"
#include "drive/drive_query.h"
#include "engine/host.h"
#include "engine/state.h"
#include "view/format.h"

void ShowDriveStatus(const char* path) {
    uint64_t total = 0, freeBytes = 0;
    // 'C' is 67 and gives 3; an empty path gives -64, which the query refuses.
    int drive = static_cast<unsigned char>(path[0]) - 64;
    if (QueryDriveSpace(drive, &total, &freeBytes)) {
        char line[256];
        FormatDriveLine(path[0], ScanDriveClusterSize, total, freeBytes, line, sizeof line);
        Window->SetStatusText(line);
    }
    Window->FocusList();
}

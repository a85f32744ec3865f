// NOT YET WIRED: stand-ins for commands of other subsystems that have not landed yet.
// Each does nothing; this file goes as soon as the real functions exist.
#include "ops/win32/archive.h"
#include "settings/win32/dialogs.h"

INT_PTR RunAboutDialog(HWND) { return 0; }
INT_PTR RunFilerDialog(HWND) { return 1; }
INT_PTR RunOptionsDialog(HWND) { return 0; }
INT_PTR RunSoundDialog(HWND) { return 1; }
INT_PTR RunDisplayDialog(HWND) { return 0; }
INT_PTR RunWorkDirDialog(HWND) { return 1; }
int CompressDirectory(const char*) { return -1; }

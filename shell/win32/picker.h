// The directory chooser: the file-open dialog reduced to a directory and a drive list.
#pragma once
#include "engine/file_system.h"
#include <windows.h>

// text: 1024-byte buffer and truePath, the start directory on entry (truePath may be
// empty: then text is its spelling); on OK the chosen one, ending with a backslash, as
// the dialog spells it and as its code page 932 text (a "?" for each character the code
// page lacks). Returns 1 on OK, 0 on Cancel (both unchanged).
int PickDirectory(char* text, TrueText* truePath, const char* title);

// The same for a directory kept as code page 932 text (a setting): path is the 1024-byte
// buffer. A directory the text cannot name is refused with message 20 and its "?" text,
// and returns 0 like Cancel, path unchanged.
int PickDirectory(char* path, const char* title);

// An open dialog's record owned by the main window, for file (PathBufferSize characters),
// the filter, the folder it opens in (null: the dialog's choice) and its title.
OPENFILENAMEW OpenDialogRecord(wchar_t* file, const wchar_t* filter, const wchar_t* initial, const wchar_t* title);

// Runs a file dialog (dialog, GetOpenFileNameW or a stand-in) on record. The dialog leaves
// the process in the folder it showed (Wine's ignores OFN_NOCHANGEDIR), and a current
// directory cannot be deleted: it goes back to where it was.
BOOL RunFileDialog(BOOL(WINAPI* dialog)(OPENFILENAMEW*), OPENFILENAMEW* record);

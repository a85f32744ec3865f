// The menu of a list row and the commands only it offers. A right click on a row, or the
// menu key or Shift+F10 on the focused row, selects the row and opens the menu; each item
// is in the state the command table gives its command at that moment.
#pragma once
#include <windows.h>

// The list's messages that open the menu; true when the message was taken (nothing else
// is to be done with it).
bool RowMenuMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

// The menu as it would open now, its items grayed as the command table says; the
// caller destroys it.
HMENU LoadRowMenu();

// CMD_OPENROW: the focused row's level below, as a double click opens it.
void OnOpenRow();
// CMD_ROWFILER: the file manager on the selected row's directory.
void OnRowFiler();
// CMD_COPYROWPATH: the selected row's true path as Unicode text and its code page text.
void OnCopyRowPath();

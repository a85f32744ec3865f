// The running program's windows and the helpers every command uses.
#pragma once
#include <windows.h>
#include "shell/win32/screen_place.h"

extern HINSTANCE AppInstance;
extern HWND MainWindow;      // class "KestrelClass"
extern HWND MainList;        // owner-drawn list box, id 1
extern HWND StatusBar;       // id 2
extern HWND ToolBar;         // id 5
extern HWND HeaderBar;       // id 6
extern HWND ErrorWindow;     // the error-list window
extern HWND ErrorListBox;    // its list box, id 4
extern HFONT ListFont;       // the main list's font (setting Font)
extern int RowHeight;        // item height of the main list
extern char HelpPath[1024];
extern char GuidePath[1024];  // the user's guide beside the program
extern bool ScanRunning;     // true from the start of a scan or sort to its end
extern bool StoppableRunning;  // a scan or a deletion runs: what the abort command stops
extern TEXTMETRICA ListFontMetrics;  // metrics of ListFont (tmAveCharWidth for the drawing)
extern int HeaderTop;        // toolbar window height - 2
extern int ListTop;          // HeaderTop + 20
extern int StatusHeight;     // status bar window height
extern bool PreviousInstance;  // hPrevInstance was non-null

// Warning box with string-table message id, two blanks and detail (or none).
void ShowStringMessage(int id, const char* detail);

// The commands of what grew since the last scan: the 増減 column, the scan to compare with
// and the order of the change.
#pragma once
#include <windows.h>
#include <commdlg.h>

// The file dialog of the pick command; tests put a stand-in here.
extern BOOL(WINAPI* OpenFileDialog)(OPENFILENAMEW* dialog);

// 40101: the 増減 column on or off.
void OnShowChange();
// 40102: another earlier scan to compare with, kept or written by kestrel-report.
void OnPickEarlier();

// A click on the 増減 header: the list by the change, largest growth first; again, the
// other way.
void SortByChange();
// The list leaves the order of the change for a key of the stored Sort.
void LeaveChangeOrder();
// In the order of the change, the direction commands turn it (re-sorting when the
// direction changes): true when the list is in that order.
bool TurnChangeOrder(bool descending);

// What the main list shows as the user moves: the listed directory and its level, the
// root of the last complete scan (the places of engine/places.h, each its text and its
// true path in one record), and whether the user can go up from there. The window moves
// them through these steps only; the toolbar and the commands read them.
#pragma once
#include "engine/file_system.h"

// Whether directory up may act now, as its toolbar button shows it while no scan runs.
bool CanGoUp();
// Called whenever CanGoUp changes (the window's toolbar); null for none.
void SetCanGoUpObserver(void (*changed)());

// The main window is made: nothing scanned can be gone up from. When no directory is
// current yet, directory (the process's current directory) becomes it.
void BeginListing(const char* directory);

// The directory the next scan is of, as the picker or the command line spelt it.
void ChooseDirectory(const char* path);
// The same for a directory the text cannot name alone: text is truePath's shown form.
void ChooseDirectory(const char* text, const TrueText& truePath);

// Directory up may act, or not.
void AllowUp(bool on);
// Directory up may act unless the listed directory is a drive root.
void AllowUpUnlessAtRoot();

// The listed directory's sub-directory path (code page 932 text, no closing backslash)
// and its true path becomes the listed directory, one level down.
void OpenLevel(const char* path, const TrueText& truePath);

enum UpStep {
    UpNowhere,     // a drive root: nothing changed
    UpToTop,       // the parent is the scan's root: its top level is listed
    UpToLevel,     // the parent is a deeper level of the scan
    UpAboveRoot,   // the parent lies above the scan's root: it is to be scanned
};
// The parent of the listed directory becomes the listed one, one level up.
UpStep GoUp();

// The top level of the last complete scan: level 1, its root listed.
void ShowTop();
// The top level of root: the last complete scan's root with the true form it was scanned
// by, or another directory as its text says.
void ShowTopOf(const char* root);

// Before a scan of CurrentPath is asked for: its true path ends in a backslash.
void BeforeScan();
// The drive of CurrentPath gave no information: it is cut to its letter and colon ("Q:"),
// its true path with it.
void CutToDrive();
// The scan starts: the text of CurrentPath in upper case, as its rows and the title show
// it; its true path keeps the spelling the platform is asked by.
void UpperCaseCurrentPathText();
// The scan of CurrentPath named it by text (closed by a backslash where it lacked one),
// which becomes its text; the true path stays.
void ScannedAs(const char* text);
// After a scan of CurrentPath: level 1, and a complete scan's path is the new scan root.
void AfterScan(bool complete);

// True when the listed directory is a drive root ("C:\"), or shorter.
bool ListedAtDriveRoot();

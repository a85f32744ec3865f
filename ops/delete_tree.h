// Deleting a directory tree chosen in the list, then scanning the old root again.
// The order of the steps and the decisions live here. Entries are reached through
// the file system table the deletion is given the way a careful rm -r does it: each
// directory is held open and listed through its handle, each child is opened relative
// to it by its true name and checked through its own handle, and removed through that
// same handle, so that no path is parsed again between the check and the removal.
// Links, questions and redisplay come through DeleteOps; the status bar and the error
// list through the observer it is given; the drain through the message pump.
#pragma once
#include "engine/error_codes.h"
#include "engine/file_system.h"
#include "engine/host.h"
#include <cstdint>

enum LinkCheck { PlainEntry = 0, LinkEntry = 1, LinkUnknown = -1 };

struct DeleteOps {
    // Yes/no question box; true only for yes.
    bool (*Confirm)(const char* text, const char* caption);
    // What the entry name of directory is, told without following it. LinkEntry for a
    // junction or a symbolic link (to a file or a directory): it is removed as a link and
    // never entered. PlainEntry otherwise, with *identity the entry's file index when the
    // check can tell it (0 when it cannot): the entry opened afterwards must have that
    // index, or it was swapped in between. LinkUnknown, with *error, when that cannot be
    // told, or when the entry is a folder another file system is mounted on that the host
    // lists as it lists a link (17): the entry is left alone. listed: the attributes its
    // directory listed; listedAlone: no other entry of that listing has the name (a name
    // the host lacks may be listed for two, see HostLacksName). *byBytes: set when such a
    // name listed alone reached the entry only by the host's own bytes for it.
    int (*CheckLink)(FsNode* directory, const char16_t* name, uint32_t listed, bool listedAlone, uint64_t* identity,
                     bool* byBytes, uint32_t* error);
    // Removes the link name of directory itself, never what it points to. node: the link
    // as Fs opened it, when its own handle showed it to be one, else null. 0 or an error.
    uint32_t (*RemoveLink)(FsNode* directory, const char16_t* name, FsNode* node);
    // Removes the entry name of directory, a name no Windows entry can have (see
    // IsOwnTrueName) that a host lists as it is, and so no Windows open reaches: a file or
    // a link by name, a directory only when empty (123 otherwise: what it holds cannot be
    // reached), never a folder another file system is mounted on (17), and only while the
    // name holds the entry listedId (its listed file id, 0 when unknown). 0 or an error.
    // Null: such an entry stays with error 123.
    uint32_t (*RemoveOddName)(FsNode* directory, const char16_t* name, uint64_t listedId);
    // Removes a file or an empty directory by the host's own call, once its handle is
    // closed: the name of directory, only while it still holds the entry checked
    // (removed: what its handle told; for a file whose identity CheckLink told, that
    // identity and the listed attributes, and its handle is not asked), of the kind
    // checked, whatever that entry's attributes (a read-only one is never cleared). 0
    // when the name no longer reaches it nor any other, otherwise the error that keeps
    // what it reaches; nothing is opened again. byBytes: the check reached it so (see
    // CheckLink), and the name is looked for that way alone. Null: the entry is removed
    // through its own handle (a read-only one cleared first) and its name opened again.
    uint32_t (*EnsureGone)(FsNode* directory, const char16_t* name, bool byBytes, const FsInfo& removed);
    void (*SetCommandState)(bool busy);
    // Returns the list to the top level of rescanPath (the scan the deletion was chosen
    // in), retitles the main window, scans it and empties the main list.
    void (*Rescan)(const char* rescanPath);
    // Lists the top level, shows the drive line of path and remeasures the columns.
    void (*ShowTopLevel)(const char* path);
    void (*ShowDriveStatus)(const char* path);

    // May this entry go? Asked for every entry just before it is removed, links
    // included, the chosen directory itself last. path: the entry's true path below the
    // chosen directory, names joined by "\" (empty for the chosen directory); info: what
    // the entry's own handle told (for a link: AttrReparsePoint with the listed
    // attributes, and its identity where the link check told it). Returns 0 when it may
    // go; otherwise the entry stays, with an error line of that code, and the directories
    // above it stay as not empty. Null: everything may go. context is handed back as given.
    uint32_t (*MayRemove)(void* context, const TrueText& path, const FsInfo& info);
    void* mayRemoveContext;

    // The process's current directory (a full true path), and setting it. Windows holds
    // the current directory open without delete sharing, so a tree holding it could not
    // go: the deletion moves it to the chosen directory's parent first. Null: left alone.
    bool (*CurrentDirectory)(TrueText* path);
    bool (*ChangeDirectory)(const TrueText& path);
};

// Asks, deletes the directory truePath (the entry it names, by its true name) and all
// below it, rescans rescanPath and lists its top level. Entries are reached through the
// platform's file system, and the status and the error lines go to its observer. path
// is the same directory as the user sees it (code page 932, "?" for a character the code
// page lacks): the question, the status bar and the error list show it. recursive 0
// leaves sub-directories alone. Returns 0.
int DeleteTree(const RunPlatform& platform, const DeleteOps& ops, const char* path, const TrueText& truePath,
               const char* rescanPath, int recursive);
// The same for a path whose text is its true path (every name converts without loss).
int DeleteTree(const RunPlatform& platform, const DeleteOps& ops, const char* path, const char* rescanPath,
               int recursive);

// Deletes the entries of the directory truePath (shown as directory); 0 when its
// listing ran to the end, -1 when the user stopped (AbortFlag, or a quit met while
// draining).
int DeleteContents(const RunPlatform& platform, const DeleteOps& ops, const char* directory, const TrueText& truePath,
                   int recursive);

// The status bar shows the entry being removed at most this often, ten times a second as
// the scan's progress line (the chosen directory always): under Wine a status text is
// painted at once, which costs milliseconds, many removals' worth.
enum : uint32_t { DeleteStatusIntervalMs = 100 };

// The error of an entry that is not the one checked or listed any more (something
// swapped it meanwhile), or that a removal reported as done is still there:
// ERROR_FILE_INVALID, "the opened file is no longer valid".
enum : uint32_t { ErrorEntryChanged = ErrorFileInvalid };

#include "ops/delete_tree.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "res/resource.h"
#include "settings/settings.h"
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// What this deletion could not remove. The rescan empties the error list, so these
// lines are logged again after it: the user must still see why something stayed.
struct DeleteFailure {
    std::string path;
    uint32_t error;
};
std::vector<DeleteFailure> Failures;

void LogError(uint32_t code, const std::string& text) {
    Host->SetLastError(code);
    Host->LogLastError(text.c_str());
    if (code != 0 && code != ErrorNoMoreFiles) Failures.push_back({text, code});
}

// The error line of an entry that stays. Message 5 says once, at the end, that something
// stayed: a box per entry would ask as many clicks as the tree has such entries.
void ReportKept(uint32_t code, const std::string& text) { LogError(code, text); }

// A message the deletion has shown already about the chosen directory itself.
bool chosenTold = false;

std::string PatternOf(const std::string& directory) { return directory + "\\*.*"; }

uint32_t lastStatusTick = 0;
bool statusShown = false;

// The status bar follows the deletion on a time slice, as the walk's does.
void ShowRemoving(const std::string& text, bool always) {
    uint32_t now = Host->TickCount();
    if (!always && statusShown && now - lastStatusTick < DeleteStatusIntervalMs) return;
    statusShown = true;
    lastStatusTick = now;
    Host->SetStatusText(text.c_str());
}

// One entry as its directory listed it.
struct Listed {
    TrueText name;
    std::string text;
    uint32_t attributes;
    uint64_t fileId;
};

// An entry about to go: where it is, how it is shown, and what was found when it was reached.
struct Target {
    FsNode* parent;
    TrueText name;
    std::string text;        // the parent's text, a backslash, the listed text
    TrueText relative;       // below the chosen directory
    uint64_t listedId = 0;   // the file id its listing told, 0 when none
    FsNode* node = nullptr;  // its own handle; null for a link told by the check alone
    FsInfo info = {};
    bool link = false;
    bool odd = false;        // a name no Windows entry can have: removed through the host side
    bool listable = true;    // a directory whose listing can be read
};

// A directory held open while its entries go.
struct Frame {
    Target self;
    uint64_t mount = 0;      // the file system it lies on, 0 when that cannot be told
    std::vector<Listed> entries;
    size_t next = 0;
    uint32_t listError = 0;  // how its listing ended, logged once its entries are done
};

uint64_t MountOf(FsNode* node) {
    uint64_t mount = 0;
    if (!Fs->MountOf || Fs->MountOf(node, &mount) != 0) return 0;
    return mount;
}

TrueText Below(const TrueText& relative, const TrueText& name) {
    return relative.empty() ? name : relative + u'\\' + name;
}

bool IsDotName(const FsEntry& e) {
    return (e.nameUnits == 1 && e.name[0] == u'.') || (e.nameUnits == 2 && e.name[0] == u'.' && e.name[1] == u'.');
}

// Lists the directory through its handle, "." and ".." left out.
uint32_t ListEntries(FsNode* directory, std::vector<Listed>* out) {
    FsEntry entry;
    uint32_t end;
    while ((end = Fs->Next(directory, &entry)) == 0) {
        if (IsDotName(entry)) continue;
        out->push_back({TrueText(entry.name, entry.nameUnits), entry.text, entry.attributes, entry.fileId});
    }
    return end == ErrorNoMoreFiles ? 0 : end;
}

void CloseTarget(Target* t) {
    if (t->node) Fs->Close(t->node);
    t->node = nullptr;
}

uint32_t Reach(const DeleteOps& ops, Target* t, uint32_t listed);

// A name the host lacks that reaches nothing says so, not "not found".
uint32_t Reaching(const DeleteOps& ops, Target* t, uint32_t listed) {
    uint32_t error = Reach(ops, t, listed);
    if ((error == ErrorFileNotFound || error == ErrorPathNotFound) && t->parent &&
        HostLacksName(t->name.data(), t->name.size()))
        error = ErrorNoUnicodeTranslation;
    return error;
}

// Opens the entry t names relative to its parent and checks that it is what was
// listed: a link (never opened under Wine, where a handle would be its target's), or a
// plain entry of the listed kind whose identity the link check and the listing confirm.
// A directory that cannot be listed is treated as empty, as its listing's error line
// says, and is opened for its own removal alone. 0 or the error that keeps it.
uint32_t Reach(const DeleteOps& ops, Target* t, uint32_t listed) {
    uint64_t identity = 0;
    uint32_t error = 0;
    int check = ops.CheckLink(t->parent, t->name.c_str(), listed, &identity, &error);
    if (check == LinkUnknown) return error ? error : ErrorEntryChanged;
    if (check == PlainEntry && identity != 0)
        if (uint32_t other = ReachedOther(t->name.data(), t->name.size(), t->listedId, identity)) return other;
    if (check == LinkEntry) {
        t->link = true;
        t->info.attributes = listed | AttrReparsePoint;
        t->info.fileIndex = identity;
        return 0;
    }
    bool directory = (listed & AttrDirectory) != 0;
    uint32_t access = FsRemove | (directory ? FsList : FsExamine);
    if (listed & AttrReadOnly) access |= FsWriteAttributes;
    error = Fs->Open(t->parent, t->name.c_str(), access, &t->node);
    if (error && directory && error != ErrorFileNotFound && error != ErrorPathNotFound && error != ErrorDirectory) {
        LogError(error, PatternOf(t->text));
        t->listable = false;
        access &= ~static_cast<uint32_t>(FsList);
        error = Fs->Open(t->parent, t->name.c_str(), access, &t->node);
    }
    if (error) return error;
    error = Fs->Query(t->node, &t->info);
    if (!error && identity != 0 && t->info.fileIndex != identity) error = ErrorEntryChanged;
    if (!error) error = ReachedOther(t->name.data(), t->name.size(), t->listedId, t->info.fileIndex);
    if (!error && (t->info.attributes & AttrReadOnly) && !(access & FsWriteAttributes)) {
        // Read-only, which its listing did not say (or the chosen directory, which has
        // no listing here): its attributes are cleared through a handle that may write them.
        FsNode* first = t->node;
        uint64_t index = t->info.fileIndex;
        error = Fs->Open(t->parent, t->name.c_str(), access | FsWriteAttributes, &t->node);
        Fs->Close(first);
        if (error) return error;
        error = Fs->Query(t->node, &t->info);
        if (!error && t->info.fileIndex != index) error = ErrorEntryChanged;
    }
    if (!error && (t->info.attributes & AttrReparsePoint)) {
        // Its own handle shows a link (Windows): that handle is the link itself.
        t->link = true;
        return 0;
    }
    if (!error && ((t->info.attributes & AttrDirectory) != 0) != directory) error = ErrorEntryChanged;
    if (error) CloseTarget(t);
    return error;
}

// A removal reported as done may have removed nothing (Wine removes by the path it
// saw at the open, and does nothing when that path leads elsewhere by then): the name
// must reach nothing now. Whatever it reaches stays, the entry itself or one put there
// since, which was never checked.
uint32_t StillThere(const Target& t) {
    FsNode* again = nullptr;
    if (Fs->Open(t.parent, t.name.c_str(), FsExamine, &again) != 0) return 0;
    Fs->Close(again);
    return ErrorEntryChanged;
}

uint32_t Refusal(const DeleteOps& ops, const Target& t) {
    return ops.MayRemove ? ops.MayRemove(ops.mayRemoveContext, t.relative, t.info) : 0;
}

// Removes one link, file or emptied directory t has reached, and closes its handle:
// -1 when a read-only entry was declined, 1 when it went, 0 when it stays.
int DeleteEntry(const DeleteOps& ops, Target* t, bool chosen) {
    if (uint32_t refused = Refusal(ops, *t)) {
        CloseTarget(t);
        LogError(refused, t->text);
        return 0;
    }
    // A link's attributes are its target's: the target is not ours to ask about or change.
    bool cleared = false;
    if (!t->link && (t->info.attributes & AttrReadOnly)) {
        if (Settings.AllDelFlag != 0) {
            std::string question = "'" + t->text + "' のファイルは読み出し専用ですが削除しますか";
            if (!ops.Confirm(question.c_str(), "READ ONLY")) {
                CloseTarget(t);
                return -1;
            }
        }
        // A name the host side removes needs no attribute cleared.
        if (t->node) {
            uint32_t error = Fs->SetAttributes(t->node, 0);
            if (error) LogError(error, t->text);
            cleared = error == 0;
        }
    }
    ShowRemoving(t->text, chosen);
    uint32_t error;
    if (t->link) {
        error = ops.RemoveLink(t->parent, t->name.c_str(), t->node);
        CloseTarget(t);
    } else if (t->odd) {
        error = ops.RemoveOddName ? ops.RemoveOddName(t->parent, t->name.c_str(), t->listedId) : ErrorInvalidName;
    } else {
        error = Fs->Remove(t->node);
        // The attributes belong to the file, not to the name: an entry that stays, or a
        // file that keeps another name (a hard link outside the tree), gets them back
        // through the handle still held.
        if (cleared && (error || (t->info.links > 1 && !(t->info.attributes & AttrDirectory))))
            Fs->SetAttributes(t->node, t->info.attributes & ~static_cast<uint32_t>(AttrDirectory));
        CloseTarget(t);
        if (!error) error = ops.EnsureGone ? ops.EnsureGone(t->parent, t->name.c_str(), t->info) : StillThere(*t);
    }
    if (error) ReportKept(error, t->text);
    return error ? 0 : 1;
}

// Why the directory t reached, inside the open frames, is not to be entered: another
// file system is mounted on it (parentMount is its parent's), as rm --one-file-system
// leaves such a folder, or it is one of the frames' directories again, met below itself.
// 0 when it may be entered; *mount gets its file system.
uint32_t NotEntered(const std::vector<Frame>& frames, uint64_t parentMount, const Target& t, uint64_t* mount) {
    *mount = MountOf(t.node);
    if (*mount && parentMount && *mount != parentMount) return ErrorOtherFileSystem;
    for (const Frame& open : frames)
        if (IdentityOf(open.self.info) == IdentityOf(t.info)) return ErrorDirectoryCycle;
    return 0;
}

// Deletes what frames[0] holds, depth first in listing order, each directory after
// its entries, and the first directory itself when removeFirst. Iterative: a tree
// reached by relative opens has no depth bound. -1 when the user stopped.
int DeleteFrames(const DeleteOps& ops, std::vector<Frame>* frames, bool removeFirst, int recursive) {
    while (!frames->empty()) {
        Frame& f = frames->back();
        if (f.next == f.entries.size()) {
            if (f.listError) LogError(f.listError, PatternOf(f.self.text));
            Target done = std::move(f.self);
            frames->pop_back();
            if (frames->empty() && !removeFirst) CloseTarget(&done);
            else DeleteEntry(ops, &done, frames->empty());
            continue;
        }
        if (AbortFlag || PollMessages()) {
            for (Frame& open : *frames) CloseTarget(&open.self);
            frames->clear();
            return -1;
        }
        const Listed& e = f.entries[f.next++];
        bool directory = (e.attributes & AttrDirectory) != 0;
        if (directory && !recursive) continue;
        Target t;
        t.parent = f.self.node;
        t.name = e.name;
        t.text = f.self.text + "\\" + e.text;
        t.relative = Below(f.self.relative, e.name);
        t.listedId = e.fileId;
        if (!IsOwnTrueName(e.name.data(), e.name.size())) {
            // No Windows open reaches it: it goes by name through the host side, or stays.
            t.odd = true;
            t.info.attributes = e.attributes;
            t.info.fileIndex = e.fileId;
            DeleteEntry(ops, &t, false);
            continue;
        }
        if (uint32_t error = Reaching(ops, &t, e.attributes)) {
            ReportKept(error, t.text);
            continue;
        }
        if (t.link || !directory) {
            DeleteEntry(ops, &t, false);
            continue;
        }
        Frame inner;
        if (uint32_t error = NotEntered(*frames, f.mount, t, &inner.mount)) {
            CloseTarget(&t);
            ReportKept(error, t.text);
            continue;
        }
        inner.self = std::move(t);
        if (inner.self.listable) inner.listError = ListEntries(inner.self.node, &inner.entries);
        frames->push_back(std::move(inner));   // f is not used past this point
    }
    return 0;
}

// The scan of the old root, then its top level.
void RescanAfterDeletion(const DeleteOps& ops, const char* rescanPath) {
    ops.Rescan(rescanPath);
    if (AbortFlag || QuitPending) {
        // A half-walked tree is no result: the view and report commands must find nothing.
        if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
        Host->SetStatusText("中断");
    }
    else ops.ShowTopLevel(CurrentPath);
    for (const DeleteFailure& f : Failures) {
        Host->SetLastError(f.error);
        Host->LogLastError(f.path.c_str());
    }
}

// The length of the root a full path begins with ("C:\", "\\server\share\", either
// after "\\?\"), or 0 when it begins with none.
size_t RootLength(const TrueText& path) {
    size_t at = path.compare(0, 4, u"\\\\?\\") == 0 ? 4 : 0;
    if (path.size() >= at + 3 && ((path[at] | 0x20) >= u'a' && (path[at] | 0x20) <= u'z') && path[at + 1] == u':' &&
        path[at + 2] == u'\\')
        return at + 3;
    size_t server;
    if (at == 4 && path.compare(4, 4, u"UNC\\") == 0) server = 8;
    else if (at == 0 && path.compare(0, 2, u"\\\\") == 0) server = 2;
    else return 0;
    size_t slash = path.find(u'\\', server);
    if (slash == TrueText::npos || slash == server) return 0;
    size_t share = path.find(u'\\', slash + 1);
    if (share == TrueText::npos || share == slash + 1) return 0;
    return share + 1;
}

// True for a full path below a root whose every name reaches an entry of its own: a
// "." or ".." part, a wildcard or a forward slash may lead elsewhere than it reads.
bool IsPlainTruePath(const TrueText& path) {
    size_t start = RootLength(path);
    if (start == 0 || start >= path.size()) return false;
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'\\') continue;
        if (!IsOwnTrueName(path.data() + start, i - start)) return false;
        start = i + 1;
    }
    return true;
}

// What the entry a full path names is, told through its own handle.
bool IdentityOf(const TrueText& path, FsInfo* info) {
    FsNode* node = nullptr;
    if (Fs->Open(nullptr, path.c_str(), FsExamine, &node)) return false;
    bool known = Fs->Query(node, info) == 0;
    Fs->Close(node);
    return known;
}

// When the current directory is the chosen directory or lies below it (by identity, so
// that another spelling or drive letter of it counts too), it moves to the parent.
void StepOutOf(const DeleteOps& ops, const TrueText& truePath, const TrueText& parentPath) {
    TrueText here;
    if (!ops.CurrentDirectory || !ops.ChangeDirectory || !ops.CurrentDirectory(&here)) return;
    FsInfo chosen;
    if (!IdentityOf(truePath, &chosen) || (chosen.attributes & AttrReparsePoint)) return;
    TrimTrueBackslash(&here);
    for (;;) {
        FsInfo info;
        if (IdentityOf(here, &info) && info.volumeSerial == chosen.volumeSerial && info.fileIndex == chosen.fileIndex) {
            ops.ChangeDirectory(parentPath);
            return;
        }
        size_t root = RootLength(here);
        if (root == 0 || here.size() <= root) return;
        CutTrueToParent(&here);
        TrimTrueBackslash(&here);
    }
}

// Deletes the chosen directory, reached from its parent like any other entry.
void DeleteChosen(const DeleteOps& ops, const std::string& text, const TrueText& truePath, int recursive,
                  const char* rescanPath) {
    TrueText parentPath = truePath;
    CutTrueToParent(&parentPath);
    Target t;
    t.name = truePath.substr(parentPath.size());
    t.text = text;
    StepOutOf(ops, truePath, parentPath);
    uint32_t error = Fs->Open(nullptr, parentPath.c_str(), FsList, &t.parent);
    if (!error) error = Reach(ops, &t, AttrDirectory);
    uint64_t mount = 0;
    if (!error && !t.link && (error = NotEntered({}, MountOf(t.parent), t, &mount)) != 0) CloseTarget(&t);
    if (error == ErrorFileNotFound || error == ErrorPathNotFound) {
        // Gone since it was listed: say so, and show what is there now.
        LogError(error, text);
        Host->ShowStringMessage(MSG_NOFILE, text.c_str());
        chosenTold = true;
    } else if (error == ErrorDirectory) {
        // A file where the directory was: not a tree, left alone.
        Host->ShowStringMessage(MSG_DELETEERROR, text.c_str());
        chosenTold = true;
    } else if (error) {
        ReportKept(error, text);
    } else if (t.link) {
        DeleteEntry(ops, &t, true);
    } else {
        std::vector<Frame> frames(1);
        frames[0].self = std::move(t);
        frames[0].mount = mount;
        if (frames[0].self.listable) frames[0].listError = ListEntries(frames[0].self.node, &frames[0].entries);
        FsNode* parent = frames[0].self.parent;
        int stopped = DeleteFrames(ops, &frames, true, recursive);
        Fs->Close(parent);
        if (stopped == -1) return;
        RescanAfterDeletion(ops, rescanPath);
        return;
    }
    if (t.parent) Fs->Close(t.parent);
    RescanAfterDeletion(ops, rescanPath);
}

}  // namespace

int DeleteContents(const DeleteOps& ops, const char* directory, const TrueText& truePath, int recursive) {
    std::vector<Frame> frames(1);
    Frame& f = frames[0];
    f.self.text = directory;
    if (EndsWithBackslash932(directory) && !IsDriveRoot932(directory)) f.self.text.pop_back();
    if (uint32_t error = Fs->Open(nullptr, truePath.c_str(), FsList, &f.self.node)) {
        LogError(error, PatternOf(f.self.text));
        return 0;
    }
    Fs->Query(f.self.node, &f.self.info);
    f.mount = MountOf(f.self.node);
    f.listError = ListEntries(f.self.node, &f.entries);
    return DeleteFrames(ops, &frames, false, recursive);
}

int DeleteTree(const DeleteOps& ops, const char* path, const TrueText& truePath, const char* rescanPath,
               int recursive) {
    Failures.clear();
    statusShown = false;
    chosenTold = false;
    std::string target = path;
    // "C:\WORK\" names the same directory as "C:\WORK".
    if (EndsWithBackslash932(target.c_str()) && !IsDriveRoot932(target.c_str())) target.pop_back();
    TrueText trueTarget = truePath;
    TrimTrueBackslash(&trueTarget);

    // A path with a "." or ".." part may lead out of the directory it seems to name. The
    // text is only shown: a "?" in it stands for a character the code page lacks.
    if (!IsPlainTruePath(trueTarget)) {
        Host->ShowStringMessage(MSG_DELETEERROR, target.c_str());
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    std::string question = "'" + target + "' を削除しますか";
    if (!ops.Confirm(question.c_str(), "ディレクトリ削除")) {
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    ops.SetCommandState(true);
    DeleteChosen(ops, target, trueTarget, recursive, rescanPath);
    ops.SetCommandState(false);
    AbortFlag = false;
    // Once the list shows what stayed, and the error list why.
    if (!Failures.empty() && !chosenTold) Host->ShowStringMessage(MSG_DELETEERROR, target.c_str());
    ops.ShowDriveStatus(CurrentPath);
    return 0;
}

int DeleteTree(const DeleteOps& ops, const char* path, const char* rescanPath, int recursive) {
    TrueText truePath;
    // Here the text is the path acted on, so it must be a plain one.
    if (!IsPlainPath932(path) || !Fs->ToTrue(path, &truePath)) truePath.clear();
    return DeleteTree(ops, path, truePath, rescanPath, recursive);
}

#include "ops/delete_tree.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/pace.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/walk_crew.h"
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

// One deletion: the tables it reaches the platform through and what it keeps as it goes.
struct Deletion {
    const DeleteOps& ops;
    const FsOps& fs;
    const RunObserver& observer;
    std::vector<DeleteFailure> failures;
    bool chosenTold = false;   // a message about the chosen directory itself has been shown
    Pace status{DeleteStatusIntervalMs};

    Deletion(const RunPlatform& platform, const DeleteOps& ops)
        : ops(ops), fs(*platform.fs), observer(*platform.observer) {}
};

void LogError(Deletion& d, uint32_t code, const std::string& text) {
    d.observer.LogError(code, text.c_str());
    if (code != 0 && code != ErrorNoMoreFiles) d.failures.push_back({text, code});
}

// The error line of an entry that stays. Message 5 says once, at the end, that something
// stayed: a box per entry would ask as many clicks as the tree has such entries.
void ReportKept(Deletion& d, uint32_t code, const std::string& text) { LogError(d, code, text); }

std::string PatternOf(const std::string& directory) { return directory + "\\*.*"; }

// The status bar follows the deletion on a time slice, as the walk's does.
void ShowRemoving(Deletion& d, const std::string& text, bool always) {
    if (d.status.Due(Pump->TickCount(), always)) d.observer.ShowStatus(text.c_str());
}

// One entry as its directory listed it.
struct Listed {
    TrueText name;
    std::string text;
    uint32_t attributes;
    uint64_t fileId;
    bool alone = true;   // no other entry of the listing has its name
    bool gone = false;   // the deletion removed it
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
    bool listedAlone = true; // no other entry of its listing has its name
    bool byBytes = false;    // the check reached it by the host's own bytes for its name
};

// A directory held open while its entries go.
struct Frame {
    Target self;
    uint64_t mount = 0;      // the file system it lies on, 0 when that cannot be told
    std::vector<Listed> entries;
    size_t next = 0;
    uint32_t listError = 0;  // how its listing ended, logged once its entries are done
};

uint64_t MountOf(const Deletion& d, FsNode* node) {
    uint64_t mount = 0;
    if (!d.fs.MountOf || d.fs.MountOf(node, &mount) != 0) return 0;
    return mount;
}

TrueText Below(const TrueText& relative, const TrueText& name) {
    return relative.empty() ? name : JoinTrue(relative, name);
}

// Lists the directory through its handle, "." and ".." left out.
uint32_t ListEntries(const Deletion& d, FsNode* directory, std::vector<Listed>* out) {
    FsEntry entry;
    uint32_t end;
    std::vector<size_t> lacking;   // entries whose name the host lacks
    while ((end = d.fs.Next(directory, &entry)) == 0) {
        if (IsDotName(entry)) continue;
        if (HostLacksName(entry.name, entry.nameUnits)) lacking.push_back(out->size());
        out->push_back({TrueText(entry.name, entry.nameUnits), entry.text, entry.attributes, entry.fileId});
    }
    // Only such a name is listed for two entries. Neither is then looked for by the
    // host's bytes: which one is reached must not hang on which the listing shows first.
    for (size_t i = 0; i < lacking.size(); ++i)
        for (size_t j = i + 1; j < lacking.size(); ++j)
            if ((*out)[lacking[i]].name == (*out)[lacking[j]].name)
                (*out)[lacking[i]].alone = (*out)[lacking[j]].alone = false;
    return end == ErrorNoMoreFiles ? 0 : end;
}

void CloseTarget(const Deletion& d, Target* t) {
    if (t->node) d.fs.Close(t->node);
    t->node = nullptr;
}

uint32_t OpenAndCheck(Deletion& d, Target* t, uint32_t listed);

// Where the host removes a name itself, a read-only entry goes as it is: nothing is
// cleared, and so nothing changes a file that keeps another name.
bool ClearsReadOnly(const Deletion& d) { return !d.ops.EnsureGone; }

// Where the host removes a file by its name only while that name holds the identity the
// link check told, the removal itself makes that check once more: asking the file's own
// handle too would only repeat it, a round trip per file. The open stays, as what finds
// a file another program holds. A question after archiving compares what the handle
// tells (size, times) and keeps it. A name found by the host's own bytes is one the
// open reaches only by a search without case, perhaps another entry's: then its handle
// is asked what it reached, or the open would have looked for holders of another file.
bool RemovalChecksIdentity(const Deletion& d, const Target& t, uint64_t identity, bool directory) {
    return d.ops.EnsureGone && identity != 0 && !directory && !t.byBytes && !d.ops.MayRemove;
}

// OpenAndCheck for an entry its directory listed: a name the host lacks that reaches
// nothing says so, not "not found".
uint32_t OpenListedEntry(Deletion& d, Target* t, uint32_t listed) {
    uint32_t error = OpenAndCheck(d, t, listed);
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
uint32_t OpenAndCheck(Deletion& d, Target* t, uint32_t listed) {
    uint64_t identity = 0;
    uint32_t error = 0;
    int check = d.ops.CheckLink(t->parent, t->name.c_str(), listed, t->listedAlone, &identity, &t->byBytes, &error);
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
    if ((listed & AttrReadOnly) && ClearsReadOnly(d)) access |= FsWriteAttributes;
    error = d.fs.Open(t->parent, t->name.c_str(), access, &t->node);
    if (error && directory && error != ErrorFileNotFound && error != ErrorPathNotFound && error != ErrorDirectory) {
        LogError(d, error, PatternOf(t->text));
        t->listable = false;
        access &= ~static_cast<uint32_t>(FsList);
        error = d.fs.Open(t->parent, t->name.c_str(), access, &t->node);
    }
    if (error) return error;
    if (RemovalChecksIdentity(d, *t, identity, directory)) {
        // The listing's attributes, as they decide the question.
        t->info.attributes = listed;
        t->info.fileIndex = identity;
        return 0;
    }
    error = d.fs.Query(t->node, &t->info);
    if (!error && identity != 0 && t->info.fileIndex != identity) error = ErrorEntryChanged;
    if (!error) error = ReachedOther(t->name.data(), t->name.size(), t->listedId, t->info.fileIndex);
    if (!error && (t->info.attributes & AttrReadOnly) && ClearsReadOnly(d) && !(access & FsWriteAttributes)) {
        // Read-only, which its listing did not say (or the chosen directory, which has
        // no listing here): its attributes are cleared through a handle that may write them.
        FsNode* writable = nullptr;
        uint64_t index = t->info.fileIndex;
        error = d.fs.Open(t->parent, t->name.c_str(), access | FsWriteAttributes, &writable);
        d.fs.Close(t->node);
        // No handle is kept that was closed, whatever a failed open left in writable.
        t->node = error ? nullptr : writable;
        if (error) return error;
        error = d.fs.Query(t->node, &t->info);
        if (!error && t->info.fileIndex != index) error = ErrorEntryChanged;
    }
    if (!error && (t->info.attributes & AttrReparsePoint)) {
        // Its own handle shows a link (Windows): that handle is the link itself.
        t->link = true;
        return 0;
    }
    if (!error && ((t->info.attributes & AttrDirectory) != 0) != directory) error = ErrorEntryChanged;
    if (error) CloseTarget(d, t);
    return error;
}

// A removal reported as done may have removed nothing (Wine removes by the path it
// saw at the open, and does nothing when that path leads elsewhere by then): the name
// must reach nothing now. Whatever it reaches stays, the entry itself or one put there
// since, which was never checked.
uint32_t StillThere(const Deletion& d, const Target& t) {
    FsNode* again = nullptr;
    if (d.fs.Open(t.parent, t.name.c_str(), FsExamine, &again) != 0) return 0;
    d.fs.Close(again);
    return ErrorEntryChanged;
}

uint32_t KeptAttributes(const FsInfo& info) { return info.attributes & ~static_cast<uint32_t>(AttrDirectory); }

void PutAttributesBack(const Deletion& d, const Target& t) {
    FsNode* again = nullptr;
    if (d.fs.Open(t.parent, t.name.c_str(), FsExamine | FsWriteAttributes, &again) != 0) return;
    FsInfo now = {};
    if (d.fs.Query(again, &now) == 0 && IdentityOf(now) == IdentityOf(t.info)) d.fs.SetAttributes(again, KeptAttributes(t.info));
    d.fs.Close(again);
}

uint32_t Refusal(Deletion& d, const Target& t) {
    return d.ops.MayRemove ? d.ops.MayRemove(d.ops.mayRemoveContext, t.relative, t.info) : 0;
}

// A directory that is not empty once what it listed went or stayed with its line holds
// entries put there since its listing: it is listed again, and each of those, never
// checked, stays with a line naming it. listed: what its listing held.
void ReportUnlisted(Deletion& d, const Target& t, const std::vector<Listed>& listed) {
    FsNode* again = nullptr;
    if (d.fs.Open(t.parent, t.name.c_str(), FsList, &again) != 0) return;
    FsInfo now = {};
    std::vector<Listed> entries;
    if (d.fs.Query(again, &now) == 0 && IdentityOf(now) == IdentityOf(t.info)) ListEntries(d, again, &entries);
    d.fs.Close(again);
    for (const Listed& e : entries) {
        bool stayed = false;
        for (const Listed& was : listed) stayed = stayed || (!was.gone && was.name == e.name);
        if (!stayed) ReportKept(d, ErrorEntryChanged, t.text + "\\" + e.text);
    }
}

// Removes one link, file or emptied directory t has reached, and closes its handle:
// -1 when a read-only entry was declined, 1 when it went, 0 when it stays. listing:
// what a directory's listing held.
int DeleteEntry(Deletion& d, Target* t, bool chosen, const std::vector<Listed>* listing = nullptr) {
    if (uint32_t refused = Refusal(d, *t)) {
        CloseTarget(d, t);
        LogError(d, refused, t->text);
        return 0;
    }
    // A link's attributes are its target's: the target is not ours to ask about or change.
    bool cleared = false;
    if (!t->link && (t->info.attributes & AttrReadOnly)) {
        if (AskBeforeReadOnlyFiles(Settings)) {
            std::string question = "'" + t->text + "' のファイルは読み出し専用ですが削除しますか";
            if (!d.ops.Confirm(question.c_str(), "READ ONLY")) {
                CloseTarget(d, t);
                return -1;
            }
        }
        // A name the host side removes needs no attribute cleared.
        if (t->node && ClearsReadOnly(d)) {
            uint32_t error = d.fs.SetAttributes(t->node, 0);
            if (error) LogError(d, error, t->text);
            cleared = error == 0;
        }
    }
    ShowRemoving(d, t->text, chosen);
    uint32_t error;
    if (t->link) {
        error = d.ops.RemoveLink(t->parent, t->name.c_str(), t->node);
        CloseTarget(d, t);
    } else if (t->odd) {
        error = d.ops.RemoveOddName ? d.ops.RemoveOddName(t->parent, t->name.c_str(), t->listedId) : ErrorInvalidName;
    } else if (d.ops.EnsureGone) {
        // The host removes the name, once the handle that checked the entry is closed, and
        // only while the name still holds it: its own answer says whether it went.
        CloseTarget(d, t);
        error = d.ops.EnsureGone(t->parent, t->name.c_str(), t->byBytes, t->info);
    } else {
        error = d.fs.Remove(t->node);
        // The attributes belong to the file, not to the name: an entry that stays, or a
        // file that keeps another name (a hard link outside the tree), gets them back
        // through the handle still held.
        bool restored = cleared && (error || (t->info.links > 1 && !(t->info.attributes & AttrDirectory)));
        if (restored) d.fs.SetAttributes(t->node, KeptAttributes(t->info));
        CloseTarget(d, t);
        if (!error) error = StillThere(d, *t);
        // A removal can fail once the handle is closed (a name something is mounted on
        // stays): the same file, if its name still reaches it, gets its attributes back.
        if (error && cleared && !restored) PutAttributesBack(d, *t);
    }
    if (error == ErrorDirNotEmpty && listing) ReportUnlisted(d, *t, *listing);
    if (error) ReportKept(d, error, t->text);
    return error ? 0 : 1;
}

// Why the directory t reached, inside the open frames, is not to be entered: another
// file system is mounted on it (parentMount is its parent's), as rm --one-file-system
// leaves such a folder, or it is one of the frames' directories again, met below itself.
// 0 when it may be entered; *mount gets its file system.
uint32_t NotEntered(const Deletion& d, const std::vector<Frame>& frames, uint64_t parentMount, const Target& t, uint64_t* mount) {
    *mount = MountOf(d, t.node);
    if (*mount && parentMount && *mount != parentMount) return ErrorOtherFileSystem;
    for (const Frame& open : frames)
        if (IdentityOf(open.self.info) == IdentityOf(t.info)) return ErrorDirectoryCycle;
    return 0;
}

// Deletes what frames[0] holds, depth first in listing order, each directory after
// its entries, and the first directory itself when removeFirst. Iterative: a tree
// reached by relative opens has no depth bound. -1 when the user stopped.
int DeleteFrames(Deletion& d, std::vector<Frame>* frames, bool removeFirst, int recursive) {
    while (!frames->empty()) {
        Frame& f = frames->back();
        if (f.next == f.entries.size()) {
            if (f.listError) LogError(d, f.listError, PatternOf(f.self.text));
            Frame done = std::move(f);
            frames->pop_back();
            if (frames->empty() && !removeFirst) {
                CloseTarget(d, &done.self);
                continue;
            }
            bool went = DeleteEntry(d, &done.self, frames->empty(), &done.entries) == 1;
            if (!frames->empty()) frames->back().entries[frames->back().next - 1].gone = went;
            continue;
        }
        if (AbortFlag || PollMessages()) {
            for (Frame& open : *frames) CloseTarget(d, &open.self);
            frames->clear();
            return -1;
        }
        Listed& e = f.entries[f.next++];
        bool directory = (e.attributes & AttrDirectory) != 0;
        if (directory && !recursive) continue;
        Target t;
        t.parent = f.self.node;
        t.name = e.name;
        t.text = f.self.text + "\\" + e.text;
        t.relative = Below(f.self.relative, e.name);
        t.listedId = e.fileId;
        t.listedAlone = e.alone;
        if (!IsOwnTrueName(e.name.data(), e.name.size())) {
            // No Windows open reaches it: it goes by name through the host side, or stays.
            t.odd = true;
            t.info.attributes = e.attributes;
            t.info.fileIndex = e.fileId;
            e.gone = DeleteEntry(d, &t, false) == 1;
            continue;
        }
        if (uint32_t error = OpenListedEntry(d, &t, e.attributes)) {
            ReportKept(d, error, t.text);
            continue;
        }
        if (t.link || !directory) {
            e.gone = DeleteEntry(d, &t, false) == 1;
            continue;
        }
        Frame inner;
        if (uint32_t error = NotEntered(d, *frames, f.mount, t, &inner.mount)) {
            CloseTarget(d, &t);
            ReportKept(d, error, t.text);
            continue;
        }
        inner.self = std::move(t);
        if (inner.self.listable) inner.listError = ListEntries(d, inner.self.node, &inner.entries);
        frames->push_back(std::move(inner));   // f is not used past this point
    }
    return 0;
}

// The scan of the old root, then its top level.
void RescanAfterDeletion(Deletion& d, const char* rescanPath) {
    d.ops.Rescan(rescanPath);
    if (AbortFlag || QuitPending) {
        // A half-walked tree is no result: the view and report commands must find nothing.
        if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
        d.observer.ShowStatus("中断");
    }
    else d.ops.ShowTopLevel(CurrentPath);
    for (const DeleteFailure& f : d.failures) d.observer.LogError(f.error, f.path.c_str());
}

// What the entry a full path names is, told through its own handle.
bool IdentityOf(const Deletion& d, const TrueText& path, FsInfo* info) {
    FsNode* node = nullptr;
    if (d.fs.Open(nullptr, path.c_str(), FsExamine, &node)) return false;
    bool known = d.fs.Query(node, info) == 0;
    d.fs.Close(node);
    return known;
}

// When the current directory is the chosen directory or lies below it (by identity, so
// that another spelling or drive letter of it counts too), it moves to the parent.
void StepOutOf(Deletion& d, const TrueText& truePath, const TrueText& parentPath) {
    TrueText here;
    if (!d.ops.CurrentDirectory || !d.ops.ChangeDirectory || !d.ops.CurrentDirectory(&here)) return;
    FsInfo chosen;
    if (!IdentityOf(d, truePath, &chosen) || (chosen.attributes & AttrReparsePoint)) return;
    TrimTrueBackslash(&here);
    for (;;) {
        FsInfo info;
        if (IdentityOf(d, here, &info) && info.volumeSerial == chosen.volumeSerial && info.fileIndex == chosen.fileIndex) {
            d.ops.ChangeDirectory(parentPath);
            return;
        }
        size_t root = TrueRootLength(here);
        if (root == 0 || here.size() <= root) return;
        CutTrueToParent(&here);
        TrimTrueBackslash(&here);
    }
}

// Deletes the chosen directory, reached from its parent like any other entry.
void DeleteChosen(Deletion& d, const std::string& text, const TrueText& truePath, int recursive,
                  const char* rescanPath) {
    TrueText parentPath = truePath;
    CutTrueToParent(&parentPath);
    Target t;
    t.name = truePath.substr(parentPath.size());
    t.text = text;
    StepOutOf(d, truePath, parentPath);
    uint32_t error = d.fs.Open(nullptr, parentPath.c_str(), FsList, &t.parent);
    if (!error) error = OpenAndCheck(d, &t, AttrDirectory);
    uint64_t mount = 0;
    if (!error && !t.link && (error = NotEntered(d, {}, MountOf(d, t.parent), t, &mount)) != 0) CloseTarget(d, &t);
    if (error == ErrorFileNotFound || error == ErrorPathNotFound) {
        // Gone since it was listed: say so, and show what is there now.
        LogError(d, error, text);
        Window->ShowStringMessage(MSG_NOFILE, text.c_str());
        d.chosenTold = true;
    } else if (error == ErrorDirectory) {
        // A file where the directory was: not a tree, left alone.
        Window->ShowStringMessage(MSG_DELETEERROR, text.c_str());
        d.chosenTold = true;
    } else if (error) {
        ReportKept(d, error, text);
    } else if (t.link) {
        DeleteEntry(d, &t, true);
    } else {
        std::vector<Frame> frames(1);
        frames[0].self = std::move(t);
        frames[0].mount = mount;
        if (frames[0].self.listable) frames[0].listError = ListEntries(d, frames[0].self.node, &frames[0].entries);
        FsNode* parent = frames[0].self.parent;
        int stopped = DeleteFrames(d, &frames, true, recursive);
        d.fs.Close(parent);
        if (stopped == -1) return;
        RescanAfterDeletion(d, rescanPath);
        return;
    }
    if (t.parent) d.fs.Close(t.parent);
    RescanAfterDeletion(d, rescanPath);
}

}  // namespace

int DeleteContents(const RunPlatform& platform, const DeleteOps& ops, const char* directory, const TrueText& truePath,
                   int recursive) {
    Deletion d(platform, ops);
    std::vector<Frame> frames(1);
    Frame& f = frames[0];
    f.self.text = directory;
    if (EndsWithBackslash932(directory) && !IsDriveRoot932(directory)) f.self.text.pop_back();
    if (uint32_t error = d.fs.Open(nullptr, truePath.c_str(), FsList, &f.self.node)) {
        LogError(d, error, PatternOf(f.self.text));
        return 0;
    }
    d.fs.Query(f.self.node, &f.self.info);
    f.mount = MountOf(d, f.self.node);
    f.listError = ListEntries(d, f.self.node, &f.entries);
    return DeleteFrames(d, &frames, false, recursive);
}

int DeleteTree(const RunPlatform& platform, const DeleteOps& ops, const char* path, const TrueText& truePath,
               const char* rescanPath, int recursive) {
    Deletion d(platform, ops);
    std::string target = path;
    // "C:\WORK\" names the same directory as "C:\WORK".
    if (EndsWithBackslash932(target.c_str()) && !IsDriveRoot932(target.c_str())) target.pop_back();
    TrueText trueTarget = truePath;
    TrimTrueBackslash(&trueTarget);

    // A path with a "." or ".." part may lead out of the directory it seems to name. The
    // text is only shown: a "?" in it stands for a character the code page lacks.
    if (!IsPlainTruePath(trueTarget)) {
        Window->ShowStringMessage(MSG_DELETEERROR, target.c_str());
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    std::string question = "'" + target + "' を削除しますか";
    if (!ops.Confirm(question.c_str(), "ディレクトリ削除")) {
        ops.ShowDriveStatus(CurrentPath);
        return 0;
    }
    ops.SetCommandState(true);
    // A worker of a scan stopped before may still hold a directory of the tree open.
    AwaitStoppedWalks();
    DeleteChosen(d, target, trueTarget, recursive, rescanPath);
    ops.SetCommandState(false);
    AbortFlag = false;
    // Once the list shows what stayed, and the error list why.
    if (!d.failures.empty() && !d.chosenTold) Window->ShowStringMessage(MSG_DELETEERROR, target.c_str());
    ops.ShowDriveStatus(CurrentPath);
    return 0;
}

int DeleteTree(const RunPlatform& platform, const DeleteOps& ops, const char* path, const char* rescanPath,
               int recursive) {
    TrueText truePath;
    // Here the text is the path acted on, so it must be a plain one.
    if (!IsPlainPath932(path) || !platform.fs->ToTrue(path, &truePath)) truePath.clear();
    return DeleteTree(platform, ops, path, truePath, rescanPath, recursive);
}

#include "engine/walk_ahead.h"
#include "engine/state.h"
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Past six threads the listings contend under Wine (in the server and in ntdll's own
// lock around directory reads) and gain nothing more (bench/ measures it).
enum : uint32_t { WalkThreadsGaining = 6, WalkThreadsAsked = 16 };

// Entries a worker lists before it hands them to the walk together: under Wine each wait
// and wake between threads is a round trip to the server, as dear as listing an entry.
enum : uint32_t { ListedTogether = 64 };

// What a directory holds for the walk, taken from the front; the taken part is given back
// once it is the larger part, so that a long listing read while it is taken keeps only
// what is still ahead.
template <typename T>
class HeadQueue {
public:
    // Keeps a block in proportion to what it holds: a directory the walk leaves for one
    // below it may have held the whole bound once, and keeps its block until the walk is
    // back, at every level of the chain. Only a block four times too large is moved, so
    // that entering each sub-directory of a long listing does not move it each time.
    void Trim() {
        size_t held = size();
        if (held == 0) {
            std::vector<T>().swap(items_);
            head_ = 0;
            return;
        }
        if (items_.capacity() <= 4 * held + 16) return;
        std::vector<T> kept;
        kept.reserve(2 * held + 8);
        for (size_t i = head_; i < items_.size(); ++i) kept.push_back(std::move(items_[i]));
        items_.swap(kept);
        head_ = 0;
    }
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    T& operator[](size_t i) { return items_[head_ + i]; }
    // Room for one more, so that the push that follows cannot fail.
    void Reserve() {
        if (items_.size() == items_.capacity()) items_.reserve(items_.size() * 2 + 8);
    }
    void push_back(T item) { items_.push_back(std::move(item)); }
    T pop_front() {
        T item = std::move(items_[head_++]);
        if (head_ == items_.size()) {
            items_.clear();
            head_ = 0;
        } else if (head_ >= 64 && 2 * head_ >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        return item;
    }

private:
    std::vector<T> items_;
    size_t head_ = 0;
};

// What the walk reads of a listed entry.
struct HeldEntry {
    uint32_t attributes;
    bool lossy;
    uint64_t size;      // as the walk counts it
    uint64_t fileId;
    TrueText name;
    std::string text;
};

}  // namespace

struct AheadDir {
    AheadDir* parent;
    TrueText name;          // as its parent lists it; the root's full path
    uint64_t listedId;
    int32_t depth;
    size_t textBytes;       // of its path as the walk names it

    // The rest changes under the lock.
    bool claimed = false;   // a thread is making a call on it
    bool reached = false;
    PlaceReached place = {};
    FsNode* node = nullptr; // while it is listed, or a child is still to be opened through it
    bool ended = false;
    uint32_t end = 0;       // how its listing ended
    HeadQueue<HeldEntry> entries;      // listed, not yet taken
    HeadQueue<AheadDir*> children;     // the sub-directories to enter among them, not yet entered
    uint32_t unreached = 0;            // children not yet opened
    size_t settled = 0;                // leading children with nothing left to do below them

    AheadDir(AheadDir* parent, TrueText name, uint64_t listedId, int32_t depth, size_t textBytes)
        : parent(parent), name(std::move(name)), listedId(listedId), depth(depth), textBytes(textBytes) {}
};

uint32_t WalkThreadsFor(unsigned processors, const char* setting) {
    if (setting && *setting) {
        char* end = nullptr;
        long asked = std::strtol(setting, &end, 10);
        if (*end == '\0' && asked >= 1 && asked <= long{WalkThreadsAsked}) return static_cast<uint32_t>(asked);
    }
    return std::max(1u, std::min(processors, unsigned{WalkThreadsGaining}));
}

uint32_t MachineWalkThreads() {
    return WalkThreadsFor(std::thread::hardware_concurrency(), std::getenv("KESTREL_SCAN_THREADS"));
}

SubdirectoryWay WayInto(const FsEntry& entry, int32_t depth, int32_t depthLimit, size_t parentBytes) {
    // A reparse point is counted but never entered: it may lead outside the tree or back into it.
    if (depth >= depthLimit || (entry.attributes & AttrReparsePoint)) return SubdirectoryWay::Counted;
    if (!IsOwnTrueName(entry.name, entry.nameUnits)) return SubdirectoryWay::NotOwnName;
    // The path, the name and a backslash in a path buffer with its terminator.
    if (parentBytes + std::strlen(entry.text) + 1 >= PathBufferSize) return SubdirectoryWay::TooLong;
    return SubdirectoryWay::Entered;
}

namespace {

// A handle closed when its holder is left, unless kept: memory may run out between the
// open and what follows it.
class OpenNode {
public:
    OpenNode(const FsOps& fs, FsNode* node) : fs_(fs), node_(node) {}
    ~OpenNode() {
        if (node_) fs_.Close(node_);
    }
    OpenNode(const OpenNode&) = delete;
    OpenNode& operator=(const OpenNode&) = delete;
    void Keep() { node_ = nullptr; }

private:
    const FsOps& fs_;
    FsNode* node_;
};

bool IsSubdirectory(const FsEntry& entry) { return (entry.attributes & AttrDirectory) && !IsDotName(entry); }

// A directory that cannot be opened is reported as the platform's listing of its search
// pattern reports it, the directory being a path of the pattern: one gone since its
// parent was listed is a path not found, a file in its place makes a name no entry can
// have.
uint32_t ListingError(uint32_t openError) {
    switch (openError) {
    case ErrorFileNotFound: return ErrorPathNotFound;
    case ErrorDirectory: return ErrorInvalidName;
    default: return openError;
    }
}

// Whether the directory dir, open as node, is what its name is to reach: the listed one
// (when the listing tells it), and none of the directories above it. 0, or why it is not
// walked. The listed id is its identity, on the root's volume, unless its name is one
// that may reach another (a name the host lacks) or the listing tells none: only then is
// the open asked, a round trip per directory under Wine. The directories above it were
// reached before it was listed and stay as they are.
uint32_t Recognise(const FsOps& fs, const AheadDir& dir, FsNode* node, uint32_t volume, PlaceReached* place) {
    if (dir.parent && dir.listedId != 0 && !HostLacksName(dir.name.data(), dir.name.size())) {
        place->known = true;
        place->self = {volume, dir.listedId};
    } else {
        place->known = fs.Identify(node, &place->self) == 0;
        if (!place->known) return 0;
        if (dir.parent)
            if (uint32_t other = ReachedOther(dir.name.data(), dir.name.size(), dir.listedId, place->self.index))
                return other;
    }
    for (const AheadDir* above = dir.parent; above; above = above->parent)
        if (above->place.known && above->place.self == place->self) return ErrorDirectoryCycle;
    return 0;
}

// Opens dir for its listing, relative to its parent's handle (or by its full path), and
// recognises it.
PlaceReached ReachPlace(const FsOps& fs, const AheadDir& dir, FsNode* parent, uint32_t volume, FsNode** node) {
    PlaceReached place = {};
    uint32_t error = fs.Open(parent, dir.name.c_str(), FsList, node);
    if (error != 0) {
        *node = nullptr;
        // A name the host lacks that reaches nothing, or a file, does not reach the listed directory.
        bool missed = error == ErrorFileNotFound || error == ErrorPathNotFound || error == ErrorDirectory;
        bool lacking = dir.parent && HostLacksName(dir.name.data(), dir.name.size());
        place.error = missed && lacking ? uint32_t{ErrorNoUnicodeTranslation} : ListingError(error);
        return place;
    }
    OpenNode held(fs, *node);
    place.error = Recognise(fs, dir, *node, volume, &place);
    held.Keep();
    return place;
}

// The next entry of the directory open as node, sized as the walk counts it.
uint32_t NextCounted(const FsOps& fs, bool compressedSizes, FsNode* node, FsEntry* entry) {
    uint32_t result = fs.Next(node, entry);
    if (result != 0 || !compressedSizes || (entry->attributes & (AttrCompressed | AttrDirectory)) != AttrCompressed ||
        !IsOwnTrueName(entry->name, entry->nameUnits))
        return result;
    FsNode* file = nullptr;
    if (fs.Open(node, entry->name, FsExamine, &file) == 0) {
        OpenNode held(fs, file);
        uint64_t size = entry->size;
        if (fs.CompressedSize(file, &size) == 0) entry->size = size;
    }
    return result;
}

// A platform call made without the lock, counted while it lasts: the lock is held again
// when it returns or throws.
class InCall {
public:
    InCall(std::unique_lock<std::mutex>& lock, uint32_t& calling) : lock_(lock), calling_(calling) {
        ++calling_;
        lock_.unlock();
    }
    ~InCall() {
        lock_.lock();
        --calling_;
    }
    InCall(const InCall&) = delete;
    InCall& operator=(const InCall&) = delete;

private:
    std::unique_lock<std::mutex>& lock_;
    uint32_t& calling_;
};

bool Listable(const AheadDir* dir) { return dir->reached && dir->node && !dir->ended; }

// Nothing more is to be done in it or below it, now or later.
bool Settled(const AheadDir* dir) {
    return dir->reached && !dir->claimed && !Listable(dir) && dir->settled == dir->children.size();
}

}  // namespace

class AheadListings {
public:
    AheadListings(const FsOps& fs, int32_t depthLimit, bool compressedSizes, const WalkThreading& limits);
    // Once nobody lists any more: the handles still open and every directory held.
    ~AheadListings();
    AheadListings(const AheadListings&) = delete;
    AheadListings& operator=(const AheadListings&) = delete;

    uint32_t Threads() const { return limits_.threads; }
    // A worker started: from now on the walk leaves the platform calls to the workers.
    void Joined() { ++workers_; }
    AheadDir* Root(const TrueText& path, int32_t depth, size_t textBytes);
    PlaceReached Reach(AheadDir* dir);
    uint32_t Next(AheadDir* dir, FsEntry* entry);
    AheadDir* Enter(AheadDir* dir);
    // False when the walk stops at dir.
    bool Leave(AheadDir* dir);
    // A worker's work, until the walk stops or memory runs out.
    void Work();
    // No thread starts another platform call; true when one is still in a listing or an
    // open (the walk stopped inside the tree).
    bool Stop();

private:
    struct Job {
        AheadDir* dir = nullptr;
        bool open = false;
        explicit operator bool() const { return dir != nullptr; }
    };
    // When the walk's wait for a worker in one call of Reach or Next ends, set at its first wait.
    struct Deadline {
        bool set = false;
        std::chrono::steady_clock::time_point at;
    };
    Job Pick();
    Job InChildren(AheadDir* dir);
    Job Below(AheadDir* dir);
    Job ForTheWalk() const;
    void Want(AheadDir* dir);
    void ReachClaimed(AheadDir* dir, std::unique_lock<std::mutex>& lock);
    void ListClaimed(AheadDir* dir, std::unique_lock<std::mutex>& lock, FsEntry* batch, uint32_t count);
    void Publish(AheadDir* dir, uint32_t result, FsEntry& entry);
    void Release(AheadDir* dir);
    void Take(AheadDir* dir, FsEntry* entry);
    void CloseNodes(std::unique_lock<std::mutex>& lock);
    void CloseIfAlone(std::unique_lock<std::mutex>& lock);
    bool Await(AheadDir* dir, std::unique_lock<std::mutex>& lock, Deadline& deadline);
    void Wake(AheadDir* dir);
    void ThrowIfOutOfMemory() const;
    void Free(AheadDir* dir);

    const FsOps fs_;                    // a copy: a worker may outlive the walk's table
    const int32_t depthLimit_;
    const bool compressedSizes_;
    const WalkThreading limits_;
    std::mutex mutex_;
    std::condition_variable walkWakes_, workWakes_;
    uint32_t workers_ = 0;              // started; read and written by the walk's thread alone
    std::vector<AheadDir*> chain_;      // the directories the walk is in, root first
    std::vector<FsNode*> closing_;      // handles no directory needs any more
    AheadDir* awaited_ = nullptr;       // what the walk waits for
    AheadDir* wanted_ = nullptr;        // what the walk needs a worker to open or list for it
    uint32_t volume_ = 0;               // the scan root's
    uint32_t held_ = 0;                 // entries listed that the walk has not taken
    uint32_t reserved_ = 0;             // entries workers are listing, not yet handed over
    uint32_t open_ = 0;                 // handles of directories not yet closed
    uint32_t idle_ = 0;                 // workers waiting for work
    uint32_t calling_ = 0;              // threads in a platform call
    bool stopping_ = false;
    bool outOfMemory_ = false;
};

AheadListings::AheadListings(const FsOps& fs, int32_t depthLimit, bool compressedSizes, const WalkThreading& limits)
    : fs_(fs), depthLimit_(depthLimit), compressedSizes_(compressedSizes), limits_(limits) {
    chain_.reserve(static_cast<size_t>(std::max(depthLimit, 0)) + 2);
    closing_.reserve(limits_.directories + chain_.capacity() + limits_.threads);
}

AheadListings::~AheadListings() {
    for (FsNode* node : closing_) fs_.Close(node);
    while (!chain_.empty()) {
        AheadDir* dir = chain_.back();
        chain_.pop_back();
        Free(dir);
    }
}

WalkAhead::WalkAhead(const FsOps& fs, int32_t depthLimit, bool compressedSizes, const WalkThreading& threading)
    : listings_(std::make_shared<AheadListings>(
          fs, depthLimit, compressedSizes,
          WalkThreading{threading.threads ? threading.threads : MachineWalkThreads(),
                        threading.entries ? threading.entries : uint32_t{AheadEntriesHeld},
                        threading.directories ? threading.directories : uint32_t{AheadDirectoriesOpen},
                        threading.waitMs ? threading.waitMs : uint32_t{WalkWaitMs}})) {
    const uint32_t threads = listings_->Threads();
    if (threads < 2) return;
    crew_ = new WalkCrew(threads - 1);
    for (uint32_t i = 1; i < threads; ++i) {
        try {
            std::shared_ptr<AheadListings> shared = listings_;
            crew_->Start([shared] { shared->Work(); });
            listings_->Joined();
        } catch (const std::system_error&) {
            break;   // fewer threads list, or the walk alone
        } catch (...) {
            Stop();   // memory ran out: no thread may go on listing for a walk that is not there
            throw;
        }
    }
}

WalkAhead::~WalkAhead() { Stop(); }

void WalkAhead::Stop() {
    if (!crew_) return;
    // A thread in a platform call is not waited for: it ends on its own once the call
    // returns, and the last of the threads to let go of the listings frees them.
    if (listings_->Stop()) WalkCrew::Dismiss(crew_);
    else WalkCrew::Join(crew_);
    crew_ = nullptr;
}

AheadDir* WalkAhead::Root(const TrueText& path, int32_t depth, size_t textBytes) {
    return listings_->Root(path, depth, textBytes);
}

PlaceReached WalkAhead::Reach(AheadDir* dir) { return listings_->Reach(dir); }

uint32_t WalkAhead::Next(AheadDir* dir, FsEntry* entry) { return listings_->Next(dir, entry); }

AheadDir* WalkAhead::Enter(AheadDir* dir) { return listings_->Enter(dir); }

void WalkAhead::Leave(AheadDir* dir) {
    if (!listings_->Leave(dir)) Stop();
}

AheadDir* AheadListings::Root(const TrueText& path, int32_t depth, size_t textBytes) {
    std::unique_ptr<AheadDir> root(new AheadDir(nullptr, path, 0, depth, textBytes));
    std::lock_guard<std::mutex> lock(mutex_);
    chain_.push_back(root.get());
    return root.release();
}

PlaceReached AheadListings::Reach(AheadDir* dir) {
    std::unique_lock<std::mutex> lock(mutex_);
    Deadline deadline;
    while (!dir->reached && !outOfMemory_) {
        if (dir->claimed || workers_) {
            Want(dir);
            if (!Await(dir, lock, deadline)) return {WalkWaiting, false, {}};
            continue;
        }
        dir->claimed = true;
        try {
            ReachClaimed(dir, lock);
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
        }
        dir->claimed = false;
    }
    wanted_ = nullptr;
    ThrowIfOutOfMemory();
    PlaceReached place = dir->place;
    CloseIfAlone(lock);
    return place;
}

uint32_t AheadListings::Next(AheadDir* dir, FsEntry* entry) {
    std::unique_lock<std::mutex> lock(mutex_);
    Deadline deadline;
    for (;;) {
        ThrowIfOutOfMemory();
        if (!dir->entries.empty()) {
            wanted_ = nullptr;
            Take(dir, entry);
            return 0;
        }
        if (dir->ended) {
            wanted_ = nullptr;
            return dir->end;
        }
        if (dir->claimed || workers_) {
            Want(dir);
            if (!Await(dir, lock, deadline)) return WalkWaiting;
            continue;
        }
        dir->claimed = true;
        try {
            FsEntry listed;
            ListClaimed(dir, lock, &listed, 1);
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
            dir->claimed = false;
        }
        CloseIfAlone(lock);
    }
}

AheadDir* AheadListings::Enter(AheadDir* dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    AheadDir* child = dir->children.pop_front();
    if (dir->settled > 0) --dir->settled;
    chain_.push_back(child);
    // What dir holds now waits while the walk is below it. Memory that runs out here
    // ends the walk with the child in the chain, freed with it.
    dir->entries.Trim();
    dir->children.Trim();
    return child;
}

bool AheadListings::Leave(AheadDir* dir) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The walk stopped below: the chain stays as it is, freed with the rest.
    if (stopping_) return false;
    // Walked to its end: its handle went back once its listing ended and its last child
    // was opened, and nothing below it is left.
    if (dir->reached && !dir->claimed && !Listable(dir) && dir->entries.empty() && dir->children.empty() &&
        !dir->node) {
        chain_.pop_back();
        lock.unlock();
        delete dir;
        return true;
    }
    // The walk stops: whatever was listed ahead goes once no thread lists any more.
    stopping_ = true;
    lock.unlock();
    workWakes_.notify_all();
    return false;
}

bool AheadListings::Stop() {
    bool calling;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // A walk walked to its end left nothing to list: a worker can then only be closing
        // a handle given back, which is waited for, so that nothing stays open after it.
        calling = calling_ != 0 && !chain_.empty();
    }
    workWakes_.notify_all();
    return calling;
}

void AheadListings::Work() {
    std::vector<FsEntry> batch;
    bool room = true;
    try {
        batch.resize(ListedTogether);
    } catch (const std::bad_alloc&) {
        room = false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!room) outOfMemory_ = true;
    while (!stopping_ && !outOfMemory_) {
        if (!closing_.empty()) {
            CloseNodes(lock);
            continue;
        }
        Job job = Pick();
        if (!job) {
            ++idle_;
            workWakes_.wait(lock);
            --idle_;
            continue;
        }
        job.dir->claimed = true;
        bool listed = false;   // the listing gives the claim back, and the walk may then be done with it
        try {
            if (job.open) ReachClaimed(job.dir, lock);
            if (Listable(job.dir) && !stopping_) {
                listed = true;
                ListClaimed(job.dir, lock, batch.data(), ListedTogether);
            }
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
            listed = false;
        }
        if (!listed) {
            job.dir->claimed = false;
            Wake(job.dir);
        }
    }
    // The walk learns of it at its next step; it may be waiting for this thread.
    if (outOfMemory_) walkWakes_.notify_all();
}

AheadListings::Job AheadListings::Pick() {
    if (Job job = ForTheWalk()) return job;
    if (held_ + reserved_ >= limits_.entries) return {};
    // In the order the walk needs them: below the directory it is in, in listing order,
    // then what its own listing holds further on, then the same for each directory above.
    for (size_t level = chain_.size(); level-- > 0;) {
        AheadDir* dir = chain_[level];
        if (Job job = InChildren(dir)) return job;
        if (Listable(dir) && !dir->claimed) return {dir, false};
    }
    return {};
}

AheadListings::Job AheadListings::InChildren(AheadDir* dir) {
    for (size_t i = dir->settled; i < dir->children.size(); ++i) {
        AheadDir* child = dir->children[i];
        if (Job job = Below(child)) return job;
        if (i == dir->settled && Settled(child)) ++dir->settled;
    }
    return {};
}

AheadListings::Job AheadListings::Below(AheadDir* dir) {
    if (!dir->reached) return dir->claimed || open_ >= limits_.directories ? Job{} : Job{dir, true};
    if (Job job = InChildren(dir)) return job;
    return Listable(dir) && !dir->claimed ? Job{dir, false} : Job{};
}

// What the walk waits for and no thread has begun comes first, whatever the bounds: the
// walk would have opened or listed it itself.
AheadListings::Job AheadListings::ForTheWalk() const {
    AheadDir* dir = wanted_;
    if (!dir || dir->claimed) return {};
    if (!dir->reached) return {dir, true};
    return Listable(dir) && dir->entries.empty() ? Job{dir, false} : Job{};
}

// The walk needs dir opened or listed: a worker does it for it.
void AheadListings::Want(AheadDir* dir) {
    wanted_ = dir;
    if (!dir->claimed && idle_) workWakes_.notify_one();
}

// Opens the claimed dir, with the lock held on entry and on return.
void AheadListings::ReachClaimed(AheadDir* dir, std::unique_lock<std::mutex>& lock) {
    FsNode* parent = dir->parent ? dir->parent->node : nullptr;
    uint32_t volume = volume_;
    FsNode* node = nullptr;
    PlaceReached place = {};
    {
        InCall call(lock, calling_);
        place = ReachPlace(fs_, *dir, parent, volume, &node);
        if (place.error != 0 && node) {
            // Not listed: a directory met again below itself, or one its name does not reach.
            fs_.Close(node);
            node = nullptr;
        }
    }
    dir->place = place;
    dir->reached = true;
    dir->node = node;
    if (node) ++open_;
    if (!dir->parent && place.known) volume_ = place.self.volume;
    if (dir->parent) {
        --dir->parent->unreached;
        Release(dir->parent);
    }
    Wake(dir);
}

// Lists the claimed dir into batch, room for count entries, with the lock held on entry
// and on return: one entry for the walk (count 1); for a worker, on to the end, a stop,
// the bound of what is held ahead or the walk's need of another directory, handing each
// batch over at once.
void AheadListings::ListClaimed(AheadDir* dir, std::unique_lock<std::mutex>& lock, FsEntry* batch, uint32_t count) {
    FsNode* node = dir->node;
    const bool onlyOne = count == 1;
    do {
        // A worker lists no more than the bound leaves room for; the walk lists what it
        // needs, and so does a worker for it.
        uint32_t room = limits_.entries - std::min(limits_.entries, held_ + reserved_);
        uint32_t n = onlyOne ? 1 : std::min(count, room);
        if (n == 0 && wanted_ == dir && dir->entries.empty()) n = 1;
        if (n == 0) break;
        reserved_ += n;
        uint32_t got = 0, result = 0;
        {
            InCall call(lock, calling_);
            while (got < n && (result = NextCounted(fs_, compressedSizes_, node, &batch[got])) == 0) ++got;
        }
        reserved_ -= n;
        for (uint32_t i = 0; i < got; ++i) Publish(dir, 0, batch[i]);
        if (got < n) Publish(dir, result, batch[got]);
        Wake(dir);
    } while (!onlyOne && !dir->ended && !stopping_ && !outOfMemory_ && !ForTheWalk());
    dir->claimed = false;
    Wake(dir);
}

// What one listing step gave, kept for the walk. Everything that may fail is asked for
// first, so that a failure leaves the directory as it was.
void AheadListings::Publish(AheadDir* dir, uint32_t result, FsEntry& entry) {
    if (result != 0) {
        dir->ended = true;
        dir->end = result;
        Release(dir);
        return;
    }
    std::unique_ptr<AheadDir> child;
    if (IsSubdirectory(entry) && WayInto(entry, dir->depth, depthLimit_, dir->textBytes) == SubdirectoryWay::Entered) {
        child.reset(new AheadDir(dir, TrueText(entry.name, entry.nameUnits), entry.fileId, dir->depth + 1,
                                 dir->textBytes + std::strlen(entry.text) + 1));
        dir->children.Reserve();
    }
    dir->entries.Reserve();
    dir->entries.push_back(HeldEntry{entry.attributes, entry.lossy, entry.size, entry.fileId,
                                     TrueText(entry.name, entry.nameUnits), entry.text});
    ++held_;
    if (child) {
        dir->children.push_back(child.release());
        ++dir->unreached;
        if (idle_) workWakes_.notify_one();
    }
}

// Gives back dir's handle once no listing or child open needs it.
void AheadListings::Release(AheadDir* dir) {
    if (!dir->node || !dir->ended || dir->unreached != 0) return;
    closing_.push_back(dir->node);
    dir->node = nullptr;
    if (idle_) workWakes_.notify_one();
}

void AheadListings::Take(AheadDir* dir, FsEntry* entry) {
    HeldEntry held = dir->entries.pop_front();
    --held_;
    entry->attributes = held.attributes;
    entry->size = held.size;
    entry->created = entry->accessed = entry->written = 0;
    entry->fileId = held.fileId;
    entry->nameUnits = static_cast<uint32_t>(held.name.size());
    std::memcpy(entry->name, held.name.c_str(), (held.name.size() + 1) * sizeof(char16_t));
    entry->lossy = held.lossy;
    std::memcpy(entry->text, held.text.c_str(), held.text.size() + 1);
    // Workers that stopped at the bound go on once a quarter of it is taken.
    if (idle_ && held_ == limits_.entries - std::max(1u, limits_.entries / 4)) workWakes_.notify_all();
}

// Closes the handles given back, with the lock held on entry and on return.
void AheadListings::CloseNodes(std::unique_lock<std::mutex>& lock) {
    while (!closing_.empty() && !stopping_) {
        FsNode* node = closing_.back();
        closing_.pop_back();
        {
            InCall call(lock, calling_);
            fs_.Close(node);
        }
        --open_;
        if (idle_ && open_ + 1 == limits_.directories) workWakes_.notify_all();
    }
}

// The walk closes what was given back itself when no worker does, or when the workers
// fall behind: it opens what it enters whatever the bound, and must not outrun it.
void AheadListings::CloseIfAlone(std::unique_lock<std::mutex>& lock) {
    if (!workers_ || open_ > limits_.directories + chain_.size()) CloseNodes(lock);
}

// Waits for a worker's call on dir; false once the walk has waited waitMs in this step
// and is to drain before it waits again.
bool AheadListings::Await(AheadDir* dir, std::unique_lock<std::mutex>& lock, Deadline& deadline) {
    if (!deadline.set) {
        deadline.set = true;
        deadline.at = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits_.waitMs);
    }
    awaited_ = dir;
    bool woken = walkWakes_.wait_until(lock, deadline.at) == std::cv_status::no_timeout;
    awaited_ = nullptr;
    return woken || outOfMemory_;
}

void AheadListings::Wake(AheadDir* dir) {
    if (awaited_ == dir) walkWakes_.notify_one();
}

// Memory for the listings ran out, in a worker or in the walk's own step: entries may be
// lost, so the failure comes out of the walk on its own thread, as any allocation of the
// walk's does.
void AheadListings::ThrowIfOutOfMemory() const {
    if (outOfMemory_) throw std::bad_alloc();
}

// Once no thread lists: dir, the directories listed below it and their handles.
void AheadListings::Free(AheadDir* dir) {
    while (!dir->children.empty()) Free(dir->children.pop_front());
    if (dir->node) fs_.Close(dir->node);
    delete dir;
}

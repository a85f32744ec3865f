// The worker threads of one walk. A walk that stops while one of them is still in a
// platform call does not wait for it: under Wine the first listing of a huge directory
// takes about a tenth of a second, and such calls run one after another, so an abort
// would wait for several. The stopped walk hands its crew over instead; each thread ends
// on its own once its call returns, closing and freeing what it holds, and whatever uses
// the tree next (the next walk, a deletion, the archiver, the Recycle Bin) waits for the
// threads of every stopped walk first, and so does the program's exit for a while.
#pragma once
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// How long the walk waits for a worker's call at a time before it drains and looks at
// the abort again, and so do the waits for a stopped walk's threads.
enum : uint32_t { WalkWaitMs = 20 };
// How long a program's exit waits for them: a call that never returns (a share that
// stopped answering) must not keep the process for ever.
enum : uint32_t { ExitWaitMs = 2000 };

class WalkCrew {
public:
    // Room for threads threads: starting them, and handing them over, allocates no more.
    explicit WalkCrew(uint32_t threads);
    WalkCrew(const WalkCrew&) = delete;
    WalkCrew& operator=(const WalkCrew&) = delete;

    // Starts work on a thread of the crew; std::system_error when no thread can be made,
    // std::bad_alloc when memory runs out.
    void Start(std::function<void()> work);
    uint32_t size() const { return static_cast<uint32_t>(threads_.size()); }

    // Waits for the threads, which must be about to end, and frees the crew.
    static void Join(WalkCrew* crew);
    // Hands the crew over to end on its own: StoppedWalksRunning and the waits below join it.
    static void Dismiss(WalkCrew* crew);

private:
    friend struct StoppedCrews;
    ~WalkCrew() = default;
    std::vector<std::thread> threads_;
    uint32_t running_ = 0;        // threads not yet ended, under the crews' lock
    WalkCrew* next_ = nullptr;    // among the dismissed crews
};

// Whether a thread of a stopped walk still runs, once it has waited up to ms for them
// all to end (0: it only looks). Those that ended are joined.
bool StoppedWalksRunning(uint32_t ms);
// Waits until every thread of a stopped walk has ended, draining the message queue
// meanwhile (an abort or a quit there is left for the caller to see): for the runs that
// use the tree while the window is busy.
void AwaitStoppedWalks();
// The same without draining: for the tests, which must not go on beside such a thread.
void EndStoppedWalks();
// For a program's exit: waits up to ExitWaitMs, without draining, and tells whether a
// thread still runs then. The program then ends its process at once; the system closes
// what that thread holds.
bool StoppedWalksOutlastExit();

#include "engine/walk_crew.h"
#include "engine/drain.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

// The crews handed over, and the lock under which every crew counts its running threads.
struct StoppedCrews {
    std::mutex lock;
    std::condition_variable ended;
    WalkCrew* dismissed = nullptr;

    // No thread may outlive the process with a handle open, even where an exit forgot to wait.
    ~StoppedCrews() {
        while (RunningAfter(1000)) {}
    }

    // Whether a thread of a dismissed crew still runs once it has waited up to ms.
    bool RunningAfter(uint32_t ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> hold(lock);
        for (bool late = false;;) {
            JoinEnded(hold);
            if (!dismissed || late) return dismissed != nullptr;
            late = ms == 0 || ended.wait_until(hold, until) == std::cv_status::timeout;
        }
    }

    // Joins the dismissed crews whose threads have all ended, with the lock held on entry
    // and on return.
    void JoinEnded(std::unique_lock<std::mutex>& hold) {
        WalkCrew* done = nullptr;
        for (WalkCrew** at = &dismissed; *at;) {
            WalkCrew* crew = *at;
            if (crew->running_ != 0) {
                at = &crew->next_;
                continue;
            }
            *at = crew->next_;
            crew->next_ = done;
            done = crew;
        }
        if (!done) return;
        hold.unlock();
        while (done) {
            WalkCrew* crew = done;
            done = crew->next_;
            WalkCrew::Join(crew);
        }
        hold.lock();
    }
};

namespace {

StoppedCrews& Crews() {
    static StoppedCrews crews;
    return crews;
}

}  // namespace

WalkCrew::WalkCrew(uint32_t threads) { threads_.reserve(threads); }

void WalkCrew::Start(std::function<void()> work) {
    StoppedCrews& crews = Crews();
    {
        std::lock_guard<std::mutex> hold(crews.lock);
        ++running_;
    }
    try {
        threads_.emplace_back(
            [this, &crews](std::function<void()> body) {
                body();
                // What the work held goes before the thread counts as ended: whoever waits
                // for it then finds every handle of it closed.
                body = nullptr;
                {
                    std::lock_guard<std::mutex> hold(crews.lock);
                    --running_;
                }
                crews.ended.notify_all();
            },
            std::move(work));
    } catch (...) {
        std::lock_guard<std::mutex> hold(crews.lock);
        --running_;
        throw;
    }
}

void WalkCrew::Join(WalkCrew* crew) {
    for (std::thread& thread : crew->threads_) thread.join();
    delete crew;
}

void WalkCrew::Dismiss(WalkCrew* crew) {
    StoppedCrews& crews = Crews();
    std::lock_guard<std::mutex> hold(crews.lock);
    crew->next_ = crews.dismissed;
    crews.dismissed = crew;
}

bool StoppedWalksRunning(uint32_t ms) { return Crews().RunningAfter(ms); }

void AwaitStoppedWalks() {
    while (StoppedWalksRunning(WalkWaitMs)) PollMessages();
}

void EndStoppedWalks() {
    while (StoppedWalksRunning(1000)) {}
}

bool StoppedWalksOutlastExit() { return StoppedWalksRunning(ExitWaitMs); }

// Listings as Wine makes the first listing of a huge directory: a worker thread's first
// listing of each directory the test calls large takes until the test lets it through,
// and such calls run one after another (Wine's directory lock). The walk's own thread
// passes at once. Beside it, what a test needs to see that nothing races the workers a
// stopped walk left behind: the directories open now, and what the test's thread found
// when it next used the table.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include <cstdint>
#include <functional>
#include <string>

// Puts the gate in force for directories large(key) holds for (a key as FakeNodePath
// gives it), closed, the calling thread being the walk's; returns the table over the fake.
const FsOps& StuckListingsTable(std::function<bool(const std::string& key)> large);
// Whether a worker is in, or waits for, a listing held at the gate.
bool ListingsStuck();
// Lets every held listing through, now and from now on.
void OpenListingsGate();
// Directories opened through the table and not yet closed.
long DirectoriesOpen();
// From now on the walk's thread is watched: at its first call through the table, what
// DirectoriesOpen and ListingsStuck were (-1 and false until then).
void WatchTheWalksNextCall();
long DirectoriesOpenAtItsNextCall();
bool StuckAtItsNextCall();

// What a walk stopped while its workers were stuck, and the run made right after it, saw.
struct StoppedWalkSeen {
    bool drainedWhileStuck;       // the walk drained ten times while a worker kept it waiting
    bool abortedWhileStuck;       // and took the abort then
    bool returnedWhileStuck;      // and returned before any stuck listing ended
    bool nextDrainedWhileStuck;   // the next run drained five times before they ended
    bool nextFoundStuck;          // its first call through the table came while one was still stuck
    long nextFoundOpen;           // directories still open then
};
// Six large directories below C:\R\ (added to the fake), walked on six threads through
// run's observer and the gate's table; the abort is asked once the walk waits for a stuck
// worker. Then next runs on this thread with the same platform, the abort cleared; the
// stuck listings end once it has drained five times (or after 10 s).
StoppedWalkSeen StopAWalkWhileItsWorkersAreStuck(const RunPlatform& run,
                                                 const std::function<void(const RunPlatform&)>& next);

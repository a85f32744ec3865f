// Keeping the window alive inside long loops (walk, roll-up, sorts, deletion).
#pragma once
#include <cstdint>

// Drains the message queue when the last drain is more than DrainIntervalMs old:
// a drain per entry or per comparison costs more than the work itself under Wine.
// Returns true when a quit message has been met, now or in an earlier drain; the
// request then stays pending (QuitPending) until the shell posts it again.
bool PollMessages();

// Drains at once, whatever the time; same result as PollMessages.
bool DrainNow();

// Forgets the time of the last drain (tests; the start of a scan).
void ResetDrainClock();

enum : uint32_t { DrainIntervalMs = 5 };

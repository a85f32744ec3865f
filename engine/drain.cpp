/*
 * Spaces out message draining by the tick count; once QuitPending is set, both drain calls return
 * true without touching the queue.
 */
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/state.h"

namespace {
uint32_t lastDrain = 0;
bool drainedOnce = false;
}

bool DrainNow() {
    if (QuitPending) return true;
    lastDrain = Pump->TickCount();
    drainedOnce = true;
    if (Pump->DrainMessages()) QuitPending = true;
    return QuitPending;
}

bool PollMessages() {
    if (QuitPending) return true;
    // The unsigned difference stays right when the tick count wraps past zero.
    if (drainedOnce && Pump->TickCount() - lastDrain < DrainIntervalMs) return false;
    return DrainNow();
}

void ResetDrainClock() { drainedOnce = false; }

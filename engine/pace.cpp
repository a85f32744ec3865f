/*
 * Limits how often a loop reports, using unsigned tick differences that survive wraparound.
 */
#include "engine/pace.h"

bool Pace::Due(uint32_t now, bool always) {
    if (!always && started && now - last < intervalMs) return false;
    started = true;
    last = now;
    return true;
}

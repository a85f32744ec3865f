// The pace of what a long loop shows as it goes: a status text per entry costs more than
// the entry's own work, so each run shows at most one per interval. Each run keeps its
// own pace in its own record.
#pragma once
#include <cstdint>

struct Pace {
    uint32_t intervalMs;
    bool started = false;    // something has been shown
    uint32_t last = 0;       // the tick it was shown at

    explicit Pace(uint32_t interval) : intervalMs(interval) {}
    // True when something is due at tick now: the first time, once the interval has
    // passed since the last, or always. It then counts as shown.
    bool Due(uint32_t now, bool always = false);
};

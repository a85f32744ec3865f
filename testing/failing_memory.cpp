#include "testing/failing_memory.h"
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Counted down by every thread that allocates: a walk lists on threads of its own.
std::atomic<long> allowed{-1};
std::atomic<size_t> inUse{0}, peak{0};

// Each block's size is kept in a header before it, as wide as malloc's alignment.
constexpr size_t HeaderBytes = 16;

// One more allocation may succeed: none once the count is down to 0, all when unarmed.
bool MaySucceed() {
    for (long n = allowed.load(); n != 0;)
        if (n < 0 || allowed.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

void* Allocate(std::size_t size) {
    if (!MaySucceed() || size > SIZE_MAX - HeaderBytes) throw std::bad_alloc();
    char* base = static_cast<char*>(std::malloc(HeaderBytes + size));
    if (!base) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(base) = size;
    size_t now = inUse += size;
    for (size_t most = peak; now > most && !peak.compare_exchange_weak(most, now);) {}
    return base + HeaderBytes;
}

void Free(void* block) noexcept {
    if (!block) return;
    char* base = static_cast<char*>(block) - HeaderBytes;
    inUse -= *reinterpret_cast<size_t*>(base);
    std::free(base);
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void FailAllocationsAfter(long n) { allowed = n; }

size_t BytesInUse() { return inUse; }
size_t PeakBytes() { return peak; }
void ResetPeakBytes() { peak = inUse.load(); }

// Every form takes its block from Allocate and gives it back to Free: none may meet the
// library's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }

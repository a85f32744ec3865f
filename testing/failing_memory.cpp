#include "testing/failing_memory.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counted down by every thread that allocates: a walk lists on threads of its own.
std::atomic<long> allowed{-1};

// One more allocation may succeed: none once the count is down to 0, all when unarmed.
bool MaySucceed() {
    for (long n = allowed.load(); n != 0;)
        if (n < 0 || allowed.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

void* Allocate(std::size_t size) {
    if (!MaySucceed()) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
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

// Every form that takes memory from malloc gives it back to free: none may meet the
// library's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

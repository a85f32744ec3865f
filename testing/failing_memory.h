// Memory that runs out when a test says so, and the memory in use. A test program that
// calls this has its operator new replaced (testing/failing_memory.cpp) by one that
// allocates as usual until armed, then lets a given number of allocations succeed and
// fails every one after them with std::bad_alloc, so that each allocation of a piece of
// work can be made to fail in turn; it counts the bytes of the blocks in use, on every
// thread.
#pragma once
#include <cstddef>

// allowed: how many allocations may still succeed; -1, every one (unarmed).
void FailAllocationsAfter(long allowed);

// The bytes allocated through operator new and not yet given back, and the most there
// were at once since the last ResetPeakBytes (which makes it those in use now).
size_t BytesInUse();
size_t PeakBytes();
void ResetPeakBytes();

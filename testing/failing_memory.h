// Memory that runs out when a test says so. A test program that calls this has its
// operator new replaced (testing/failing_memory.cpp) by one that allocates as usual until
// armed, then lets a given number of allocations succeed and fails every one after them
// with std::bad_alloc, so that each allocation of a piece of work can be made to fail in
// turn.
#pragma once

// allowed: how many allocations may still succeed; -1, every one (unarmed).
void FailAllocationsAfter(long allowed);

// Counts this thread's heap allocations while asked to, to show that steady work allocates
// nothing. It replaces the global operator new, so include it in one source file of a test
// executable only. Left out under AddressSanitizer, which owns operator new: tests that use it
// stand inside #ifdef ZC_COUNT_ALLOCATIONS.
#pragma once

#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
#define ZC_COUNT_ALLOCATIONS 1

namespace allocation_counter {
inline thread_local bool counting = false;
inline thread_local long count = 0;
}  // namespace allocation_counter

void* operator new(std::size_t size) {
  if (allocation_counter::counting) ++allocation_counter::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes the free() below for a mismatch with new; here new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// The heap allocations made on this thread while work runs.
template <class Work>
long AllocationsDuring(Work&& work) {
  allocation_counter::count = 0;
  allocation_counter::counting = true;
  work();
  allocation_counter::counting = false;
  return allocation_counter::count;
}

#endif

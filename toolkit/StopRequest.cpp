#include "StopRequest.h"

#include <atomic>

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestProgramStop() { stopRequested.store(true, std::memory_order_relaxed); }

bool ProgramStopRequested() { return stopRequested.load(std::memory_order_relaxed); }

void ClearProgramStopRequest() { stopRequested.store(false, std::memory_order_relaxed); }

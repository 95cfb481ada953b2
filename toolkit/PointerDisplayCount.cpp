/*
 * Keeps one count for the whole program and calls the listener when its sign changes.
 */
#include "PointerDisplayCount.h"

namespace {
int displayCount = 0;
std::function<void()> listener;
}  // namespace

int PointerDisplayCount() { return displayCount; }

bool PointerHiddenByCount() { return displayCount < 0; }

int ChangePointerDisplayCount(int delta) {
  const bool wasHidden = PointerHiddenByCount();
  displayCount += delta;
  // Going from 0 to -1 calls the listener; -1 to -2 does not.
  if (wasHidden != PointerHiddenByCount() && listener) listener();
  return displayCount;
}

void SetPointerDisplayListener(std::function<void()> newListener) { listener = std::move(newListener); }

// The pointer's display count, as TSystem::ShowCursor keeps it: the pointer shows over this
// program's windows while the count is 0 or more.
#pragma once

#include <functional>

int PointerDisplayCount();
// Adds delta (+1 or -1) and tells the listener when the pointer's visibility changed; returns
// the new count.
int ChangePointerDisplayCount(int delta);
bool PointerHiddenByCount();
// The window backend listens to apply the pointer shape to its windows; nullptr: nobody.
void SetPointerDisplayListener(std::function<void()> listener);

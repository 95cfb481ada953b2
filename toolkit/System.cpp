#include "System.h"

#include "Backend.h"

namespace {

TSystem* replacement = nullptr;

}  // namespace

TSystem& System() { return replacement ? *replacement : RealSystem(); }

void SetSystem(TSystem* system) { replacement = system; }

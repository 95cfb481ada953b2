// The Win32 backend object (see Backend.h); Win32Platform.cpp installs it.
#pragma once

#include "Backend.h"

TBackend& Win32Backend();

// The system types that the toolkit's interfaces name: window handles. On Windows they are the
// system's own, from <windows.h>; elsewhere the definitions below stand in, with the same names,
// so that code above the toolkit reads the same on both.
#pragma once

#include <cstdint>

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

using HWND = std::uintptr_t;  // a native window handle: an X11 window id

#endif

// A window handle from its number, as a command line passes it, and back. On Windows a handle
// is a pointer; code that turns numbers into handles or handles into numbers goes through here
// so that it reads the same on both systems.
inline HWND WindowHandleFromNumber(std::uintptr_t number) {
#ifdef _WIN32
  return reinterpret_cast<HWND>(number);
#else
  return number;
#endif
}

inline std::uintptr_t WindowHandleNumber(HWND window) {
#ifdef _WIN32
  return reinterpret_cast<std::uintptr_t>(window);
#else
  return window;
#endif
}

// The few system types and constants that the toolkit's interfaces name: window handles and the
// registry's hives, access rights and value types. On Windows they are the system's own, from
// <windows.h>; elsewhere the definitions below stand in, with the same names and values, so that
// code above the toolkit reads the same on both.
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

// Hives.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Access rights asked for when a key is opened.
using REGSAM = std::uint32_t;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Value types as the registry stores them.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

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

// Fontconfig reads, and may write, caches and settings under the home folder. Tests that use it
// point the home and XDG folders at a private temporary folder before its first use.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"

inline void UsePrivateFontHome() {
  static TTempDir home;
  static const bool pointed = [] {
    const std::filesystem::path& root = home.Path();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    return true;
  }();
  (void)pointed;
}

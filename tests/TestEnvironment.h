// Helpers shared by the tests: temporary folders, environment variables set for a while, and a
// private home folder, so that no test touches the real user profile.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

// A fresh temporary folder, removed when the object goes away.
class TTempDir {
 public:
  TTempDir() {
#ifdef _WIN32
    // The C runtime of Windows has no mkdtemp: a random name, made only if it is not there yet.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("zc-test-" + std::to_string(random() % 1000000000u));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "zc-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
#endif
  }
  ~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable (nullopt: removes it) for the object's lifetime, then puts the
// old value back.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(name_, value);
  }
  ~TScopedEnv() { Set(name_, old_); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  static void Set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name, value ? value->c_str() : "");  // an empty value removes the variable
#else
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

// A private home for the object's lifetime: HOME and the XDG folders point into a fresh temporary
// folder, and their old values come back when the object goes away.
//   <root>/home     HOME
//   <root>/config   XDG_CONFIG_HOME (the registry file is config/zindleclock/registry.reg)
//   <root>/cache    XDG_CACHE_HOME
//   <root>/data     XDG_DATA_HOME
//   <root>/runtime  XDG_RUNTIME_DIR, readable by the user alone as the system makes it
// Home and runtime exist from the start; the others appear when a program makes them.
class TPrivateHome {
 public:
  TPrivateHome() {
    std::filesystem::create_directory(Home());
#ifdef _WIN32
    std::filesystem::create_directory(Runtime());
#else
    mkdir(Runtime().c_str(), 0700);
#endif
  }
  const std::filesystem::path& Root() const { return root_.Path(); }
  std::filesystem::path Home() const { return Root() / "home"; }
  std::filesystem::path Config() const { return Root() / "config"; }
  std::filesystem::path Runtime() const { return Root() / "runtime"; }

 private:
  TTempDir root_;
  TScopedEnv home_{"HOME", Home().string()};
  TScopedEnv config_{"XDG_CONFIG_HOME", Config().string()};
  TScopedEnv cache_{"XDG_CACHE_HOME", (Root() / "cache").string()};
  TScopedEnv data_{"XDG_DATA_HOME", (Root() / "data").string()};
  TScopedEnv runtime_{"XDG_RUNTIME_DIR", Runtime().string()};
};

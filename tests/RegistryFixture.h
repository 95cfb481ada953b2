// A fresh, private registry for each test, whichever storage the platform has, and small helpers
// for tests of the registry and the code above it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Registry.h"
#include "RegistryStorage.h"

#ifdef _WIN32

// HKEY_CURRENT_USER is sent, in this process, to a fresh key of its own for the object's
// lifetime; that key and all below it are deleted afterwards. Objects nest: an inner one lies
// inside the outer one's key, and the outer one's key is HKEY_CURRENT_USER again after it.
class TPrivateRegistry {
 public:
  TPrivateRegistry() : outer_(Innermost()) {
    static int made = 0;
    path_ = "Software\\ZindleClockTests\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
    Innermost() = this;
  }
  ~TPrivateRegistry() {
    Innermost() = outer_;
    RegOverridePredefKey(HKEY_CURRENT_USER, outer_ ? outer_->key_ : nullptr);
    if (key_) RegCloseKey(key_);
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZindleClockTests");  // only once it is empty
  }
  TPrivateRegistry(const TPrivateRegistry&) = delete;
  TPrivateRegistry& operator=(const TPrivateRegistry&) = delete;
  bool Ready() const { return key_ != nullptr; }

 private:
  static TPrivateRegistry*& Innermost() {
    static TPrivateRegistry* innermost = nullptr;
    return innermost;
  }
  TPrivateRegistry* outer_;
  std::string path_;
  HKEY key_ = nullptr;
};

#else

#include "TestEnvironment.h"

// The registry file lies under the private home, so each test starts without one and the
// user's own is never touched.
class TPrivateRegistry : public TPrivateHome {
 public:
  bool Ready() const { return !Root().empty(); }
};

#endif

inline void PrintTo(const TRegValue& value, std::ostream* out) {
  *out << "type " << value.Type << ", bytes";
  for (std::uint8_t byte : value.Data) *out << ' ' << int(byte);
}

// A value of the given type holding the bytes.
inline TRegValue Bytes(std::uint32_t type, std::string_view bytes) {
  return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// A fresh, private registry for each test.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.Ready()); }
  const TPrivateRegistry& PrivateRegistry() const { return registry_; }

 public:
  // The message of the registry error that the action raises, or "(no error)".
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ERegistryException& error) {
      return error.what();
    }
    return "(no error)";
  }

 private:
  TPrivateRegistry registry_;
};

// The platform's storage, except that one value vanishes, as if another program deleted it,
// right after the registry has queried it a given number of times. Installed for the object's
// lifetime.
class TVanishingValueStorage : public TRegistryStorage {
 public:
  TVanishingValueStorage(std::string name, int queries) : name_(std::move(name)), queriesLeft_(queries) {
    SetRegistryStorage(this);
  }
  ~TVanishingValueStorage() override { SetRegistryStorage(nullptr); }

  std::unique_ptr<TKey> OpenKey(HKEY hive, const std::string& path, REGSAM access, bool canCreate) override {
    return real_.OpenKey(hive, path, access, canCreate);
  }
  bool KeyExists(HKEY hive, const std::string& path) override { return real_.KeyExists(hive, path); }
  std::optional<TRegValue> QueryValue(TKey& key, const std::string& name) override {
    std::optional<TRegValue> value = real_.QueryValue(key, name);
    if (value && name == name_ && --queriesLeft_ == 0) real_.DeleteValue(key, name);
    return value;
  }
  bool SetValue(TKey& key, const std::string& name, const TRegValue& value) override {
    return real_.SetValue(key, name, value);
  }
  bool DeleteValue(TKey& key, const std::string& name) override { return real_.DeleteValue(key, name); }
  std::vector<std::string> ValueNames(TKey& key) override { return real_.ValueNames(key); }

 private:
  TRegistryStorage& real_ = PlatformRegistryStorage();
  std::string name_;
  int queriesLeft_;
};

// Writers in parallel, each with values of its own in one key; every last value must survive.
inline constexpr int kWritesPerWriter = 30;

// Writes the values of one writer; false when a write failed.
inline bool WriteValuesOfOwnName(const std::string& prefix) {
  try {
    for (int i = 0; i < kWritesPerWriter; ++i) {
      TRegistry registry;
      if (!registry.OpenKey("Software\\Busy", true)) return false;
      registry.WriteInteger(prefix + "Count", i);
      registry.WriteString(prefix + std::to_string(i), "written");
    }
  } catch (const ERegistryException&) {
    return false;
  }
  return true;
}

inline void ExpectAllValuesOf(const std::string& prefix) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Busy", false));
  EXPECT_EQ(registry.ReadInteger(prefix + "Count"), kWritesPerWriter - 1) << prefix;
  for (int i = 0; i < kWritesPerWriter; ++i) EXPECT_TRUE(registry.ValueExists(prefix + std::to_string(i))) << prefix << i;
}

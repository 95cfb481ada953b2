// The registry's storage on Windows: the system registry through the narrow-character Reg*A
// functions, which store text in the ANSI code page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RegistryStorage.h"

namespace {

// The registry's own limit on a value name is 16383 characters; in a double-byte code page that
// takes up to twice as many bytes, and the terminating zero one more.
constexpr DWORD kLongestValueName = 2 * 16383 + 1;

class TWin32Key : public TRegistryStorage::TKey {
 public:
  explicit TWin32Key(HKEY handle) : handle_(handle) {}
  ~TWin32Key() override { RegCloseKey(handle_); }
  TWin32Key(const TWin32Key&) = delete;
  TWin32Key& operator=(const TWin32Key&) = delete;
  HKEY Handle() const { return handle_; }

 private:
  HKEY handle_;
};

HKEY HandleOf(TRegistryStorage::TKey& key) { return static_cast<TWin32Key&>(key).Handle(); }

class TWin32RegistryStorage : public TRegistryStorage {
 public:
  std::unique_ptr<TKey> OpenKey(HKEY hive, const std::string& path, REGSAM access, bool canCreate) override {
    HKEY handle = nullptr;
    LONG result;
    // The empty path opens the hive itself, which always exists.
    if (canCreate && !path.empty()) {
      result = RegCreateKeyExA(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &handle,
                               nullptr);
    } else {
      result = RegOpenKeyExA(hive, path.empty() ? nullptr : path.c_str(), 0, access, &handle);
    }
    if (result != ERROR_SUCCESS) return nullptr;
    return std::make_unique<TWin32Key>(handle);
  }

  bool KeyExists(HKEY hive, const std::string& path) override {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(hive, path.empty() ? nullptr : path.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(handle);
    return true;
  }

  std::optional<TRegValue> QueryValue(TKey& key, const std::string& name) override {
    const HKEY handle = HandleOf(key);
    // The size first, then the data; another program may make the value larger in between.
    for (int attempt = 0; attempt < 8; ++attempt) {
      DWORD type = REG_NONE;
      DWORD size = 0;
      if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
      TRegValue value{type, std::vector<std::uint8_t>(size)};
      DWORD read = size;
      const LONG result =
          RegQueryValueExA(handle, name.c_str(), nullptr, &type, size ? value.Data.data() : nullptr, &read);
      if (result == ERROR_MORE_DATA) continue;
      if (result != ERROR_SUCCESS) return std::nullopt;
      // For text the first answer may be the size of the text as the registry keeps it (UTF-16),
      // the second the size of the narrow text.
      value.Type = type;
      value.Data.resize(read);
      return value;
    }
    return std::nullopt;
  }

  bool SetValue(TKey& key, const std::string& name, const TRegValue& value) override {
    static const BYTE kNoData = 0;
    const BYTE* data = value.Data.empty() ? &kNoData : value.Data.data();
    return RegSetValueExA(HandleOf(key), name.c_str(), 0, value.Type, data, DWORD(value.Data.size())) == ERROR_SUCCESS;
  }

  bool DeleteValue(TKey& key, const std::string& name) override {
    return RegDeleteValueA(HandleOf(key), name.c_str()) == ERROR_SUCCESS;
  }

  std::vector<std::string> ValueNames(TKey& key) override {
    const HKEY handle = HandleOf(key);
    std::vector<std::string> names;
    std::vector<char> name(kLongestValueName);
    for (DWORD index = 0;; ++index) {
      DWORD length = DWORD(name.size());
      const LONG result = RegEnumValueA(handle, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
      names.emplace_back(name.data(), length);
    }
    return names;
  }
};

}  // namespace

TRegistryStorage& PlatformRegistryStorage() {
  static TWin32RegistryStorage storage;
  return storage;
}

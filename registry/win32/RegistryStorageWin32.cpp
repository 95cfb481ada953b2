// The registry's storage on Windows: the system registry through the wide-character Reg*W
// functions. The registry keeps names and text in UTF-16, whichever functions wrote them; here
// they become the program's UTF-8 and back (UnicodeText.h: a lone surrogate reads as U+FFFD).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RegistryStorage.h"
#include "UnicodeText.h"

namespace {

// The registry's own limit on a value name: 16383 UTF-16 units and the terminating zero.
constexpr DWORD kLongestValueName = 16383 + 1;

// The types whose data is text (REG_MULTI_SZ: texts each ended by a zero), which the storage
// hands over in UTF-8, as the narrow functions would with UTF-8 for their code page.
bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// UTF-16 data as the registry holds it, zeros and all, in UTF-8. A last odd byte is half a unit:
// it reads as U+FFFD, as a lone surrogate does.
std::vector<std::uint8_t> Utf8Data(const std::vector<std::uint8_t>& data) {
  std::u16string units(data.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  if (data.size() % 2) units += u'\xFFFD';
  const std::string text = Utf8FromUtf16(units);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> Utf16Data(const std::vector<std::uint8_t>& data) {
  const std::u16string units = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * units.size());
  for (char16_t unit : units) {
    bytes.push_back(std::uint8_t(unit & 0xFF));
    bytes.push_back(std::uint8_t(unit >> 8));
  }
  return bytes;
}

// A key path for the functions, where nullptr opens the hive itself.
const wchar_t* PathOrHive(const std::wstring& path) { return path.empty() ? nullptr : path.c_str(); }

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
    const std::wstring widePath = WideFromUtf8(path);
    // The empty path opens the hive itself, which always exists.
    if (canCreate && !path.empty()) {
      result = RegCreateKeyExW(hive, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &handle,
                               nullptr);
    } else {
      result = RegOpenKeyExW(hive, PathOrHive(widePath), 0, access, &handle);
    }
    if (result != ERROR_SUCCESS) return nullptr;
    return std::make_unique<TWin32Key>(handle);
  }

  bool KeyExists(HKEY hive, const std::string& path) override {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(hive, PathOrHive(WideFromUtf8(path)), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(handle);
    return true;
  }

  std::optional<TRegValue> QueryValue(TKey& key, const std::string& name) override {
    const HKEY handle = HandleOf(key);
    const std::wstring wideName = WideFromUtf8(name);
    // The size first, then the data; another program may make the value larger in between.
    for (int attempt = 0; attempt < 8; ++attempt) {
      DWORD type = REG_NONE;
      DWORD size = 0;
      if (RegQueryValueExW(handle, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
      TRegValue value{type, std::vector<std::uint8_t>(size)};
      DWORD read = size;
      const LONG result =
          RegQueryValueExW(handle, wideName.c_str(), nullptr, &type, size ? value.Data.data() : nullptr, &read);
      if (result == ERROR_MORE_DATA) continue;
      if (result != ERROR_SUCCESS) return std::nullopt;
      value.Type = type;
      value.Data.resize(read);
      if (IsText(type)) value.Data = Utf8Data(value.Data);
      return value;
    }
    return std::nullopt;
  }

  bool SetValue(TKey& key, const std::string& name, const TRegValue& value) override {
    static const BYTE kNoData = 0;
    const std::vector<std::uint8_t> stored = IsText(value.Type) ? Utf16Data(value.Data) : value.Data;
    const BYTE* data = stored.empty() ? &kNoData : stored.data();
    return RegSetValueExW(HandleOf(key), WideFromUtf8(name).c_str(), 0, value.Type, data, DWORD(stored.size())) ==
           ERROR_SUCCESS;
  }

  bool DeleteValue(TKey& key, const std::string& name) override {
    return RegDeleteValueW(HandleOf(key), WideFromUtf8(name).c_str()) == ERROR_SUCCESS;
  }

  std::vector<std::string> ValueNames(TKey& key) override {
    const HKEY handle = HandleOf(key);
    std::vector<std::string> names;
    std::vector<wchar_t> name(kLongestValueName);
    for (DWORD index = 0;; ++index) {
      DWORD length = DWORD(name.size());
      const LONG result = RegEnumValueW(handle, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
      names.push_back(Utf8FromWide(std::wstring_view(name.data(), length)));
    }
    return names;
  }
};

}  // namespace

TRegistryStorage& PlatformRegistryStorage() {
  static TWin32RegistryStorage storage;
  return storage;
}

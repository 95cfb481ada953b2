// Where the registry's keys and values live: one storage per platform, under TRegistry, which
// keeps the rules that both share (key paths, access rules, typed values and their messages).
//
// A storage only finds, reads and changes keys and values. Its calls mean what the Win32
// registry functions mean, so that the system registry is a storage as it stands:
//   OpenKey      RegOpenKeyExW, or RegCreateKeyExW when the key may be created
//   QueryValue   RegQueryValueExW (type and data)
//   SetValue     RegSetValueExW
//   DeleteValue  RegDeleteValueW
//   ValueNames   RegEnumValueW, index 0 up
//   KeyExists    RegOpenKeyExW, then RegCloseKey
//   ~TKey        RegCloseKey
// Names, key paths and the data of text values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are UTF-8
// here, zeros included, whatever the storage keeps (the system registry: UTF-16).
// Key paths are relative to the hive, with backslashes between names and none at either end;
// the empty path is the hive itself. Key and value names compare without regard to case.
//
// Implementations: linux/RegistryFileStorage.cpp (the current user's hive as a REGEDIT4 text
// file) and win32/RegistryStorageWin32.cpp (the system registry).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RegistryTypes.h"

// A value's raw content: its type code and its data bytes.
struct TRegValue {
  std::uint32_t Type = REG_NONE;
  std::vector<std::uint8_t> Data;
  bool operator==(const TRegValue&) const = default;
};

class TRegistryStorage {
 public:
  // An open key of this storage; destroying it closes it.
  class TKey {
   public:
    virtual ~TKey() = default;
  };

  virtual ~TRegistryStorage() = default;

  // Opens the key with the given access rights, creating it (and the keys above it) when it is
  // absent and canCreate is set. nullptr when the key is absent and not to be created, the
  // storage can't be read, or it refuses the rights asked for.
  virtual std::unique_ptr<TKey> OpenKey(HKEY hive, const std::string& path, REGSAM access, bool canCreate) = 0;
  virtual bool KeyExists(HKEY hive, const std::string& path) = 0;

  // The calls below take a key that this storage opened. The caller has checked that the key
  // was opened with the rights the call needs.
  // nullopt when the value is absent or can't be read. "" names the key's unnamed value.
  virtual std::optional<TRegValue> QueryValue(TKey& key, const std::string& name) = 0;
  // Creates or replaces the value; false when the storage refuses.
  virtual bool SetValue(TKey& key, const std::string& name, const TRegValue& value) = 0;
  // False when the value is absent or the storage refuses.
  virtual bool DeleteValue(TKey& key, const std::string& name) = 0;
  virtual std::vector<std::string> ValueNames(TKey& key) = 0;

  // Why the last OpenKey, SetValue or DeleteValue of the calling thread failed, where the system
  // registry has no error of its own to say it (a storage that could not wait for its lock);
  // empty otherwise.
  virtual std::string LastFailure() const { return {}; }
};

// The platform's own storage.
TRegistryStorage& PlatformRegistryStorage();
// The storage that TRegistry opens keys in: the platform's own unless a test put another there.
TRegistryStorage& RegistryStorage();
// Installs a replacement (not owned); nullptr restores the platform's own.
void SetRegistryStorage(TRegistryStorage* storage);

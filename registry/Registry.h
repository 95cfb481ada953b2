// The per-user registry: keys below a hive, each holding named, typed values.
//
// TRegistry works on one open key at a time. Key paths use backslashes and are relative to the
// hive (a leading backslash also means "from the hive"; without one, a path is relative to the
// open key if there is one). Key and value names compare without regard to case. Text is
// UTF-8, and a text value's data is the text's bytes followed by one zero byte; the system
// registry of Windows keeps it in UTF-16, which its storage converts both ways.
//
// The keys and values live in the platform's storage (RegistryStorage.h); on Linux only
// HKEY_CURRENT_USER has storage, and opening a key of another hive fails there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "RegistryStorage.h"
#include "RegistryTypes.h"

// A registry value that can't be read or written, or has the wrong type for the read asked for.
// A toolkit Exception, so that the application's error box shows its text.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// The registry's coarse view of a value's type.
enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;  // bytes
};

TRegDataType RegDataTypeOf(std::uint32_t type);

class TRegistry {
 public:
  // The hive is HKEY_CURRENT_USER; no key is open.
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
  ~TRegistry();  // closes the open key
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  void SetRootKey(HKEY root);  // closes the open key
  REGSAM Access() const { return access_; }
  void SetAccess(REGSAM access) { access_ = access; }
  // The open key's path relative to the hive; empty when none is open (or the hive itself is).
  std::string CurrentPath() const;
  bool HasOpenKey() const { return key_ != nullptr; }

  // Opens the key with Access, creating it when it is absent and canCreate is set. False when
  // the key is absent, the storage can't be read, or Access asks for rights that the storage
  // refuses (writing needs writable storage). On failure the key open before stays open.
  bool OpenKey(const std::string& key, bool canCreate);
  // Opens an existing key with KEY_READ, whatever Access says.
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key) const;

  // Queries on the open key. Without an open key every value counts as absent.
  bool ValueExists(const std::string& name) const;
  bool GetDataInfo(const std::string& name, TRegDataInfo& info) const;
  int GetDataSize(const std::string& name) const;  // -1 when the value is absent
  TRegDataType GetDataType(const std::string& name) const;
  // The raw value; false when it is absent.
  bool GetData(const std::string& name, TRegValue& value) const;
  std::vector<std::string> GetValueNames() const;

  // Typed reads. Errors: "Invalid data type for '<name>'" when the value's type doesn't fit,
  // "Failed to get data for '<name>'" when the value can't be read.
  // A string value (REG_SZ or REG_EXPAND_SZ, never expanded) up to its first zero byte; the
  // empty text for an absent value or one of size 0.
  std::string ReadString(const std::string& name) const;
  // A REG_DWORD value.
  int ReadInteger(const std::string& name) const;
  // Copies a REG_BINARY (or unknown-typed) value of at most bufferSize bytes into buffer and
  // returns its size; 0 for an absent value.
  int ReadBinaryData(const std::string& name, void* buffer, int bufferSize) const;

  // Writes. Error: "Failed to set data for '<name>'" when no key is open, the key wasn't opened
  // with KEY_SET_VALUE, or the storage refuses the write.
  void WriteString(const std::string& name, const std::string& text);
  void WriteExpandString(const std::string& name, const std::string& text);
  void WriteInteger(const std::string& name, int value);
  void WriteBinaryData(const std::string& name, const void* buffer, int size);
  // Any type and data, as another program could store them.
  void PutData(const std::string& name, const TRegValue& value);
  // False when the value is absent or can't be deleted (also without KEY_SET_VALUE).
  bool DeleteValue(const std::string& name);

 private:
  bool OpenWithRights(const std::string& key, bool canCreate, REGSAM rights);
  // The storage's answer for the open key's value; nullopt without an open key.
  std::optional<TRegValue> Query(const std::string& name) const;
  // Whether the open key takes changes: it was opened with KEY_SET_VALUE.
  bool MayChange() const { return key_ && (keyRights_ & KEY_SET_VALUE); }

  HKEY rootKey_ = HKEY_CURRENT_USER;
  REGSAM access_ = KEY_ALL_ACCESS;
  // The open key, the storage that opened it, its path relative to the hive and the rights it
  // was opened with.
  std::unique_ptr<TRegistryStorage::TKey> key_;
  TRegistryStorage* storage_ = nullptr;
  std::string keyPath_;
  REGSAM keyRights_ = 0;
};

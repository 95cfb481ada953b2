// TRegistry over the platform's storage: key paths, access rules, the typed reads and writes
// and their messages, the same on every platform.
#include "Registry.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Gives typed access to one open key and leaves the keeping of data to a storage object, either an
// installed one or the platform's. Both ways of opening a key resolve the path and ask the current
// storage, then replace the key, its storage, path and rights together. From then on reads and
// writes go to the storage that opened the key, even if another is installed meanwhile. Reads pass
// through Query and treat a missing key like a missing value, while writes pass through PutData,
// which checks the rights and turns a refusal into an exception.
TRegistryStorage* installedStorage = nullptr;

// The key's path relative to the hive, following TRegistry's rules: a leading backslash starts
// from the hive, otherwise the path goes on from the open key (openPath, when one is open).
// nullopt for a path with an empty key name in it.
std::optional<std::string> ResolveKeyPath(std::string_view key, const std::string* openPath) {
  // With "Software\Key" open, "Sub\" gives "Software\Key\Sub" and "\Other" gives "Other". An empty
  // path means the open key, and a single backslash means the hive itself, as an empty result.
  bool fromHive = key.starts_with('\\');
  if (fromHive) key.remove_prefix(1);
  if (key.ends_with('\\')) key.remove_suffix(1);
  if (key.starts_with('\\') || key.find("\\\\") != key.npos) return std::nullopt;
  if (fromHive || !openPath || openPath->empty()) return std::string(key);
  return key.empty() ? *openPath : *openPath + "\\" + std::string(key);
}

ERegistryException InvalidDataType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}
ERegistryException FailedToGetData(const std::string& name) {
  return ERegistryException("Failed to get data for '" + name + "'");
}
ERegistryException FailedToSetData(const std::string& name) {
  return ERegistryException("Failed to set data for '" + name + "'");
}

// "ab" becomes the three bytes 61 62 00, so the data size counts the zero.
TRegValue TextValue(std::uint32_t type, const std::string& text) {
  TRegValue value{type, std::vector<std::uint8_t>(text.begin(), text.end())};
  value.Data.push_back(0);
  return value;
}

}  // namespace

TRegistryStorage& RegistryStorage() { return installedStorage ? *installedStorage : PlatformRegistryStorage(); }

// The pointer is not owned, and nullptr brings back the platform's storage. A registry with an
// open key goes on using the storage it was opened with, so that one must outlive the key.
void SetRegistryStorage(TRegistryStorage* storage) { installedStorage = storage; }

TRegDataType RegDataTypeOf(std::uint32_t type) {
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
  }
}

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
  // The open key's path is relative to the old hive, and later relative paths would be built on
  // it.
  CloseKey();
  rootKey_ = root;
}

std::string TRegistry::CurrentPath() const { return key_ ? keyPath_ : std::string(); }

// The rights are taken at this moment: SetAccess affects the next OpenKey, not a key that is
// already open.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) { return OpenWithRights(key, canCreate, access_); }

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return OpenWithRights(key, false, KEY_READ); }

void TRegistry::CloseKey() {
  key_.reset();
  storage_ = nullptr;
  keyPath_.clear();
  keyRights_ = 0;
}

bool TRegistry::OpenWithRights(const std::string& key, bool canCreate, REGSAM rights) {
  // A relative path builds on the key open now, so opening "A" and then "B" ends at "A\B".
  std::optional<std::string> path = ResolveKeyPath(key, key_ ? &keyPath_ : nullptr);
  if (!path) return false;
  TRegistryStorage& storage = RegistryStorage();
  std::unique_ptr<TRegistryStorage::TKey> opened = storage.OpenKey(rootKey_, *path, rights, canCreate);
  if (!opened) return false;
  // Nothing has changed up to here, which is how a failed open keeps the earlier key. The
  // assignment releases that key after the new one is open.
  key_ = std::move(opened);
  storage_ = &storage;
  keyPath_ = *path;
  keyRights_ = rights;
  return true;
}

bool TRegistry::KeyExists(const std::string& key) const {
  std::optional<std::string> path = ResolveKeyPath(key, key_ ? &keyPath_ : nullptr);
  return path && RegistryStorage().KeyExists(rootKey_, *path);
}

std::optional<TRegValue> TRegistry::Query(const std::string& name) const {
  // storage_ is set and cleared together with key_, so checking the key covers both.
  return key_ ? storage_->QueryValue(*key_, name) : std::nullopt;
}

bool TRegistry::GetData(const std::string& name, TRegValue& value) const {
  std::optional<TRegValue> stored = Query(name);
  // value is left as it was when there is nothing stored.
  if (stored) value = std::move(*stored);
  return stored.has_value();
}

bool TRegistry::ValueExists(const std::string& name) const {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) const {
  // Reset first, so an absent value leaves rdUnknown and size 0 behind; GetDataType relies on
  // this.
  info = {};
  std::optional<TRegValue> value = Query(name);
  if (!value) return false;
  info.RegData = RegDataTypeOf(value->Type);
  info.DataSize = int(value->Data.size());
  return true;
}

int TRegistry::GetDataSize(const std::string& name) const {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

// rdUnknown means either an absent value or a type outside the four known ones; ValueExists tells
// the two apart.
TRegDataType TRegistry::GetDataType(const std::string& name) const {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  return key_ ? storage_->ValueNames(*key_) : std::vector<std::string>();
}

// The size and the data are two queries: a value that another program deletes in between can't
// be read.
std::string TRegistry::ReadString(const std::string& name) const {
  // Covers -1 for an absent value as well as 0. It comes before the type check, so an empty value
  // of a non-text type also reads as empty text instead of throwing.
  if (GetDataSize(name) <= 0) return {};
  std::optional<TRegValue> value = Query(name);
  if (!value) throw FailedToGetData(name);
  TRegDataType type = RegDataTypeOf(value->Type);
  if (type != rdString && type != rdExpandString) throw InvalidDataType(name);
  // Data without a zero byte is taken whole, since find then returns the end.
  auto end = std::find(value->Data.begin(), value->Data.end(), std::uint8_t(0));
  return std::string(value->Data.begin(), end);
}

int TRegistry::ReadInteger(const std::string& name) const {
  std::optional<TRegValue> value = Query(name);
  if (!value) throw FailedToGetData(name);
  if (value->Type != REG_DWORD) throw InvalidDataType(name);
  const std::vector<std::uint8_t>& d = value->Data;
  // The type doesn't guarantee the length, and the line below reads four bytes.
  if (d.size() != 4) throw FailedToGetData(name);
  // Assembled as unsigned so the top byte can't overflow a signed shift; ff ff ff ff reads as -1.
  return int(std::uint32_t(d[0]) | std::uint32_t(d[1]) << 8 | std::uint32_t(d[2]) << 16 | std::uint32_t(d[3]) << 24);
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufferSize) const {
  std::optional<TRegValue> value = Query(name);
  if (!value) return 0;
  TRegDataType type = RegDataTypeOf(value->Type);
  int size = int(value->Data.size());
  // Data too big for the buffer is refused with the same message as a wrong type, and nothing is
  // copied.
  if ((type != rdBinary && type != rdUnknown) || size > bufferSize) throw InvalidDataType(name);
  // With no data the buffer isn't touched, so it may then be null.
  if (size > 0) std::memcpy(buffer, value->Data.data(), size_t(size));
  return size;
}

// The storage's reason, when it has one, goes below the message: the user learns that trying
// again later may help.
void TRegistry::PutData(const std::string& name, const TRegValue& value) {
  // MayChange comes first because it also checks that a key is open; the storage call dereferences
  // it.
  if (MayChange() && storage_->SetValue(*key_, name, value)) return;
  // Without an open key there is no storage_, so the current storage is asked for its reason.
  const std::string reason = (storage_ ? *storage_ : RegistryStorage()).LastFailure();
  if (reason.empty()) throw FailedToSetData(name);
  throw ERegistryException(FailedToSetData(name).Message() + "\n" + reason);
}

void TRegistry::WriteString(const std::string& name, const std::string& text) { PutData(name, TextValue(REG_SZ, text)); }

void TRegistry::WriteExpandString(const std::string& name, const std::string& text) {
  PutData(name, TextValue(REG_EXPAND_SZ, text));
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  // Going through unsigned makes the shifts well defined for negative numbers: -2 is stored as fe
  // ff ff ff.
  std::uint32_t bits = std::uint32_t(value);
  PutData(name, {REG_DWORD, {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)}});
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int size) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // A negative size counts as 0 and stores an empty value.
  PutData(name, {REG_BINARY, std::vector<std::uint8_t>(bytes, bytes + std::max(size, 0))});
}

bool TRegistry::DeleteValue(const std::string& name) { return MayChange() && storage_->DeleteValue(*key_, name); }

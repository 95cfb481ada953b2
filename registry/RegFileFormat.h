// The registry file's text, in the REGEDIT4 format that the Windows registry editor exports:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Key]
//   "Name"="text"                      REG_SZ that the quoted form can hold (\\ and \" escaped)
//   "Count"=dword:0000002a             REG_DWORD
//   "Path"=hex(2):25,00                any other type, its data as hex bytes; hex: is REG_BINARY
//   @="..."                            the key's unnamed value
//
// Long hex lists continue on the next line after a trailing backslash. Lines starting with ';'
// are comments. Every line is kept with its exact bytes and line ending, so a key or value that
// an edit doesn't touch is written back exactly as it was read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RegistryStorage.h"

struct TRegFileValue {
  std::string Name;
  TRegValue Value;
};

// Registry key and value names compare without regard to ASCII case.
bool SameRegistryName(std::string_view a, std::string_view b);

// A key's values, each name once, in the order in which the names first appear. Lookups by name
// take constant time, so a key with many values reads in time linear in their number.
class TRegKeyValues {
 public:
  // Adds a value, or gives a name that is there already the new data (its spelling stays).
  void Set(const std::string& name, const TRegValue& value);
  void Reserve(size_t count);
  // nullptr when the name is not there.
  const TRegValue* Find(std::string_view name) const;
  const std::vector<TRegFileValue>& All() const { return values_; }

 private:
  std::vector<TRegFileValue> values_;
  std::unordered_map<std::string, size_t> indexByName_;  // names upper-cased
};

class TRegFile {
 public:
  // The header and an empty line, no keys.
  TRegFile();
  // nullopt, with the reason in *error, for text that is not a registry file.
  static std::optional<TRegFile> Parse(std::string_view text, std::string* error = nullptr);
  std::string Text() const;

  // Key paths are full paths with the hive's name first ("HKEY_CURRENT_USER\Software\Key").
  // Whether the format can hold the key path: a known hive, no empty names, no line breaks.
  static bool IsValidKeyPath(std::string_view keyPath);
  // A key exists when it has a section or a key below it has one.
  bool KeyExists(std::string_view keyPath) const;
  // Adds an empty section for a key that doesn't exist.
  void CreateKey(std::string_view keyPath);
  // The key's values in file order; a name given more than once counts once, where it first
  // appears and spelt as there, with the data it last has.
  TRegKeyValues Values(std::string_view keyPath) const;
  // Sets a value, adding a section for the key if it has none. A value that exists keeps the
  // spelling of its name. False for a name the format can't hold (line breaks, zero bytes).
  bool SetValue(std::string_view keyPath, const std::string& name, const TRegValue& value);
  // False when the key has no such value.
  bool DeleteValue(std::string_view keyPath, std::string_view name);

 private:
  enum class TLineKind { kOther, kSection, kValue };  // kOther: header, blank or comment
  struct TLine {
    std::string raw;  // exact bytes, line ending(s) included
    TLineKind kind = TLineKind::kOther;
    std::string path;  // sections: the key's full path
    TRegFileValue value;  // values
  };

  // Calls visit(index, line) for every value line of the key's sections.
  template <class Visit>
  void ForEachValueLine(std::string_view keyPath, Visit visit) const;
  std::string FormatValueLine(const std::string& name, const TRegValue& value) const;
  // Drops the lines at the given indices, in one pass (a key may repeat a name many times).
  void EraseLines(const std::vector<size_t>& ascending);
  // Inserts a line after the given index, giving the line before it a line ending if it lacks one.
  void InsertLine(size_t after, TLine line);
  size_t AppendSection(std::string_view keyPath);

  std::vector<TLine> lines_;
  std::string eol_ = "\n";
};

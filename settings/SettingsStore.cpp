#include "SettingsStore.h"

#include "Registry.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimBlanks(const std::string& text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

}  // namespace

std::string ReadTitleText() {
  TRegistry registry;
  // When the key can't be opened, the value counts as absent.
  registry.OpenKey(kSettingsKeyPath, true);
  std::string text = kDefaultTitleText;
  if (registry.ValueExists(kTitleValueName)) text = registry.ReadString(kTitleValueName);
  registry.CloseKey();
  return text;
}

void WriteTitleText(const std::string& text) {
  TRegistry registry;
  // A key that can't be opened makes the write fail.
  registry.OpenKey(kSettingsKeyPath, true);
  registry.WriteString(kTitleValueName, TrimBlanks(text));
  registry.CloseKey();
}

void EnsureSettingsKey() {
  TRegistry registry;
  registry.OpenKey(kSettingsKeyPath, true);
  registry.CloseKey();
}

#include "SettingsStore.h"

#include <string>

#include "Diagnostics.h"
#include "Registry.h"
#include "UnicodeText.h"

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

bool LimitTitleLength(std::string& text) {
  // No character is shorter than a byte: a text this short needs no count.
  if (text.size() <= kMaxTitleLength) return false;
  const size_t bytes = BytesOfCharacters(text, kMaxTitleLength);
  if (bytes == text.size()) return false;
  text.resize(bytes);
  return true;
}

std::string ReadTitleText() {
  TRegistry registry;
  // When the key can't be opened, the value counts as absent.
  registry.OpenKey(kSettingsKeyPath, true);
  std::string text = kDefaultTitleText;
  if (registry.ValueExists(kTitleValueName)) text = registry.ReadString(kTitleValueName);
  registry.CloseKey();
  if (LimitTitleLength(text))
    ReportDiagnostic("stored title longer than " + std::to_string(kMaxTitleLength) + " characters: cut to its first " +
                     std::to_string(kMaxTitleLength) + " (the stored text is left as it is)");
  return text;
}

void WriteTitleText(const std::string& text) {
  TRegistry registry;
  // A key that can't be opened makes the write fail.
  registry.OpenKey(kSettingsKeyPath, true);
  std::string stored = TrimBlanks(text);
  // The dialog's field takes no more; a longer text from elsewhere is cut, then trimmed again
  // in case the cut left blanks at its end.
  if (LimitTitleLength(stored)) stored = TrimBlanks(stored);
  registry.WriteString(kTitleValueName, stored);
  registry.CloseKey();
}

void EnsureSettingsKey() {
  TRegistry registry;
  registry.OpenKey(kSettingsKeyPath, true);
  registry.CloseKey();
}

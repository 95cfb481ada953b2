// The system registry keeps names and text in UTF-16; the program's are UTF-8. What TRegistry
// writes is looked at, and what it reads is put there, with the wide functions themselves.
// UTF-16 units are written out by hand from the code points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Registry.h"
#include "RegistryFixture.h"

namespace {

using RegistryWin32 = RegistryFixture;

constexpr char kKey[] = "Software\\Zeit f\xC3\xBCr Uhren";  // "Zeit für Uhren"
const std::wstring kWideKey = L"Software\\Zeit f\x00FCr Uhren";

// "Grüße 時計 🕐 Привет": Latin-1, CJK, a character above U+FFFF and Cyrillic.
const std::string kTitle = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x99\x82\xE8\xA8\x88 \xF0\x9F\x95\x90 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::wstring kWideTitle = L"Gr\x00FC\x00DF" L"e \x6642\x8A08 \xD83D\xDD50 \x041F\x0440\x0438\x0432\x0435\x0442";
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The value as the system keeps it: its type and its UTF-16 units.
struct TWideValue {
  DWORD Type = REG_NONE;
  std::wstring Units;
};

TWideValue QueryWide(const std::wstring& key, const std::wstring& name) {
  TWideValue value;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return value;
  DWORD size = 0;
  if (RegQueryValueExW(handle, name.c_str(), nullptr, &value.Type, nullptr, &size) == ERROR_SUCCESS) {
    std::vector<BYTE> data(size);
    RegQueryValueExW(handle, name.c_str(), nullptr, &value.Type, data.data(), &size);
    value.Units.assign(reinterpret_cast<const wchar_t*>(data.data()), size / 2);
  }
  RegCloseKey(handle);
  return value;
}

// Stores bytes as another program could, through the wide function. (Text without its zero is
// left out: the system may hand it back with one.)
void SetWide(const std::wstring& name, DWORD type, const std::string& bytes) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kWideKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(handle, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                           DWORD(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(handle);
}

std::string Units(const std::wstring& units) {
  return std::string(reinterpret_cast<const char*>(units.data()), 2 * units.size());
}

TEST_F(RegistryWin32, TextIsStoredInUtf16AndReadBackAsWritten) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey(kKey, true));
    writer.WriteString("Gr\xC3\xB6\xC3\x9F" "e", kTitle);  // "Größe"
    writer.WriteExpandString("Path", "%USERPROFILE%\\J\xC3\xBCrgen");
  }
  const TWideValue title = QueryWide(kWideKey, L"Gr\x00F6\x00DF" L"e");
  EXPECT_EQ(title.Type, DWORD(REG_SZ));
  EXPECT_EQ(title.Units, kWideTitle + L'\0');
  const TWideValue path = QueryWide(kWideKey, L"Path");
  EXPECT_EQ(path.Type, DWORD(REG_EXPAND_SZ));
  EXPECT_EQ(path.Units, std::wstring(L"%USERPROFILE%\\J\x00FCrgen") + L'\0');

  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly(kKey));
  EXPECT_EQ(reader.GetValueNames(), (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e", "Path"}));
  EXPECT_EQ(reader.ReadString("GR\xC3\x96\xC3\x9F" "E"), kTitle);  // names ignore case beyond ASCII too
  EXPECT_EQ(reader.ReadString("Path"), "%USERPROFILE%\\J\xC3\xBCrgen");  // never expanded
  EXPECT_EQ(reader.GetDataSize("Path"), int(std::string("%USERPROFILE%\\J\xC3\xBCrgen").size()) + 1);
}

struct TStoredCase {
  const char* name;
  DWORD type;
  std::string bytes;  // as stored
  TRegValue read;     // as TRegistry hands it over
};

TEST_F(RegistryWin32, TextStoredByOthersReadsAsUtf8WithEveryBrokenUnitReplaced) {
  const TStoredCase cases[] = {
      {"REG_SZ", REG_SZ, Units(kWideTitle + L'\0'), Bytes(REG_SZ, kTitle + '\0')},
      {"REG_EXPAND_SZ", REG_EXPAND_SZ, Units(L"%TEMP%\\\x6642" + std::wstring(1, L'\0')),
       Bytes(REG_EXPAND_SZ, "%TEMP%\\\xE6\x99\x82" + std::string(1, '\0'))},
      {"REG_MULTI_SZ", REG_MULTI_SZ, Units(std::wstring(L"\x00FC\0\x6642\0\0", 5)),
       Bytes(REG_MULTI_SZ, std::string("\xC3\xBC\0\xE6\x99\x82\0\0", 8))},
      {"a lone high surrogate", REG_SZ, Units(std::wstring(L"A\xD83D" L"B\0", 4)),
       Bytes(REG_SZ, "A" + kReplacement + "B" + std::string(1, '\0'))},
      {"a lone low surrogate", REG_SZ, Units(std::wstring(L"A\xDD50\0", 3)),
       Bytes(REG_SZ, "A" + kReplacement + std::string(1, '\0'))},
      {"an odd last byte", REG_SZ, std::string("A\0B", 3), Bytes(REG_SZ, "A" + kReplacement)},
      {"binary data stays as it is", REG_BINARY, std::string("\x3D\xD8", 2), Bytes(REG_BINARY, "\x3D\xD8")},
  };
  for (const TStoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetWide(L"V", c.type, c.bytes);
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly(kKey));
    TRegValue read;
    ASSERT_TRUE(reader.GetData("V", read));
    EXPECT_EQ(read, c.read);
  }
}

// What is not UTF-8 can't be stored as UTF-16: each broken sequence becomes one U+FFFD.
TEST_F(RegistryWin32, BrokenUtf8IsStoredWithReplacementCharacters) {
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(kKey, true));
  writer.WriteString("V", "caf\xE9 \xE6\x99!");
  EXPECT_EQ(QueryWide(kWideKey, L"V").Units, std::wstring(L"caf\xFFFD \xFFFD!\0", 8));
}

}  // namespace

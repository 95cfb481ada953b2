// The settings store: the title text in the per-user registry file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "Registry.h"
#include "SettingsStore.h"
#include "RegistryFileFixture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

void PrintTo(const TRegValue& value, std::ostream* out) {
  *out << "type " << value.Type << ", bytes";
  for (std::uint8_t byte : value.Data) *out << ' ' << int(byte);
}

namespace {

TRegValue Bytes(std::uint32_t type, std::string_view bytes) {
  return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::string WithZero(std::string_view text) { return std::string(text) + '\0'; }

const std::string kSettingsSection = "[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n";

class SettingsStoreTest : public RegistryFileFixture {
 protected:
  // The value "Text" as stored, read without the store.
  std::optional<TRegValue> StoredTitle() const {
    TRegistry registry;
    TRegValue value;
    if (!registry.OpenKeyReadOnly(kSettingsKeyPath) || !registry.GetData(kTitleValueName, value)) return std::nullopt;
    return value;
  }
  // Stores the value "Text" as another program could.
  void PutTitle(const TRegValue& value) const {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    registry.PutData(kTitleValueName, value);
  }
};

TEST_F(SettingsStoreTest, ANewAccountReadsTheDefaultAndGetsAnEmptyKey) {
  EXPECT_EQ(ReadTitleText(), "Your 3D text on the clock");
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n" + kSettingsSection + "\n");
  EXPECT_FALSE(StoredTitle());
  EXPECT_EQ(ReadTitleText(), kDefaultTitleText);
}

TEST_F(SettingsStoreTest, EnsureSettingsKeyCreatesTheKeyAndNoValue) {
  EnsureSettingsKey();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKeyPath));
  EXPECT_TRUE(registry.GetValueNames().empty());
  EnsureSettingsKey();
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n" + kSettingsSection + "\n");
}

struct TTrimCase {
  const char* name;
  std::string typed;
  std::string stored;
};

TEST_F(SettingsStoreTest, SavedTextLosesBlanksAndControlCharactersAtBothEnds) {
  const TTrimCase cases[] = {
      {"two spaces around two words", "  two words  ", "two words"},
      {"tabs and line breaks", "\t\r\nword\r\n\t", "word"},
      {"all control characters and zero bytes", std::string("\0\x01\x1f title\0\x7f\0 \x1f", 14), "title\0\x7f"s},
      {"non-breaking spaces stay", "\xC2\xA0nbsp\xC2\xA0", "\xC2\xA0nbsp\xC2\xA0"},
      {"UTF-8 letters stay", " Zeit f\xC3\xBCr \xE6\x97\xB6 ", "Zeit f\xC3\xBCr \xE6\x97\xB6"},
      {"blanks inside stay", "a \t\n b", "a \t\n b"},
      {"nothing to trim", "Clock", "Clock"},
  };
  for (const TTrimCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTitleText(c.typed);
    EXPECT_EQ(StoredTitle(), Bytes(REG_SZ, WithZero(c.stored)));
    EXPECT_EQ(ReadTitleText(), c.stored.substr(0, c.stored.find('\0')));
  }
}

TEST_F(SettingsStoreTest, ABlankSaveStoresTheEmptyTextNotTheDefault) {
  for (const std::string& typed : {std::string(), std::string("   "), std::string("\t\r\n \x01", 5)}) {
    SCOPED_TRACE(testing::PrintToString(typed));
    WriteTitleText("something");
    WriteTitleText(typed);
    EXPECT_EQ(StoredTitle(), Bytes(REG_SZ, std::string(1, '\0')));
    EXPECT_EQ(ReadTitleText(), "");
  }
}

TEST_F(SettingsStoreTest, AZeroByteInsideCutsTheTextOnReading) {
  WriteTitleText(std::string("  left\0right  ", 14));
  EXPECT_EQ(StoredTitle(), Bytes(REG_SZ, std::string("left\0right\0", 11)));
  EXPECT_EQ(ReadTitleText(), "left");
}

// Values put there by other means are read as they are; only string types are accepted.
struct TStoredValueCase {
  const char* name;
  TRegValue stored;
  std::string text;   // the result, when there is no error
  const char* error;  // nullptr when the read succeeds
};

TEST_F(SettingsStoreTest, ReadsStoredValuesAsTheyAre) {
  const TStoredValueCase cases[] = {
      {"blanks at both ends", Bytes(REG_SZ, WithZero("  spaced \t")), "  spaced \t", nullptr},
      {"REG_EXPAND_SZ unexpanded", Bytes(REG_EXPAND_SZ, WithZero("%HOME%/clock")), "%HOME%/clock", nullptr},
      {"size 0", Bytes(REG_SZ, ""), "", nullptr},
      {"binary of size 0", Bytes(REG_BINARY, ""), "", nullptr},
      {"no terminating zero", Bytes(REG_SZ, "abc"), "abc", nullptr},
      {"zero byte inside", Bytes(REG_SZ, std::string("one\0two\0", 8)), "one", nullptr},
      {"REG_DWORD", Bytes(REG_DWORD, std::string("\x07\0\0\0", 4)), "", "Invalid data type for 'Text'"},
      {"REG_BINARY", Bytes(REG_BINARY, "abc"), "", "Invalid data type for 'Text'"},
      {"REG_MULTI_SZ", Bytes(REG_MULTI_SZ, std::string("a\0b\0\0", 5)), "", "Invalid data type for 'Text'"},
  };
  for (const TStoredValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutTitle(c.stored);
    if (c.error) {
      EXPECT_EQ(ErrorOf([] { ReadTitleText(); }), c.error);
    } else {
      EXPECT_EQ(ReadTitleText(), c.text);
    }
  }
}

TEST_F(SettingsStoreTest, ReadsValuesFromAFileWrittenByHand) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"Text\"=\"  as typed  \"", "  as typed  "},
      {"\"text\"=\"\\\"quoted\\\" C:\\\\clock\"", "\"quoted\" C:\\clock"},
      {"\"Text\"=hex(2):25,48,4f,4d,45,25,00", "%HOME%"},
      {"\"Text\"=hex(1):61,00,62,00", "a"},
      {"\"TEXT\"=\"\"", ""},
  };
  for (const auto& [line, text] : cases) {
    SCOPED_TRACE(line);
    WriteFile("REGEDIT4\n\n" + kSettingsSection + line + "\n");
    EXPECT_EQ(ReadTitleText(), text);
  }
}

TEST_F(SettingsStoreTest, OddAndLongTitlesComeBackUnchanged) {
  std::string longTitle;
  while (longTitle.size() < 10000) longTitle += "Zeit f\xC3\xBCr die Uhr \xE2\x8C\x9A ";
  longTitle = longTitle.substr(0, 10000);
  while (static_cast<unsigned char>(longTitle.back()) <= 32) longTitle.back() = 'x';
  const std::string cases[] = {
      longTitle,
      "\xff\xfe caf\xe9 \xc3",  // not UTF-8
      "two\nlines\r\nthree",
      "say \"hi\" to C:\\dir\\ [x] ; @=",
  };
  for (const std::string& title : cases) {
    SCOPED_TRACE(title.substr(0, 40));
    WriteTitleText(title);
    EXPECT_EQ(ReadTitleText(), title);
  }
}

TEST_F(SettingsStoreTest, ASaveKeepsEveryOtherKeyAndValue) {
  const std::string before =
      "REGEDIT4\n"
      "\n"
      "; written by hand\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
      "\"ScreenSaveUsePassword\"=dword:00000001\n"
      "\n" +
      kSettingsSection +
      "\"Future\"=hex:de,ad,BE,EF\n"
      "\"Text\"=\"old\"\n"
      "@=\"default\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock\\Sub]\n"
      "\"Text\"=\"not ours\"\n";
  WriteFile(before);
  WriteTitleText("  new  ");
  std::string expected = before;
  expected.replace(expected.find("\"Text\"=\"old\""), 12, "\"Text\"=\"new\"");
  EXPECT_EQ(ReadFile(), expected);
  EXPECT_EQ(ReadTitleText(), "new");
}

TEST_F(SettingsStoreTest, ReadOnlyStorageGivesTheDefaultAndAFailedSave) {
  const std::pair<const char*, fs::path> cases[] = {{"read-only file", File()}, {"read-only folder", Folder()}};
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    WriteTitleText("Stored title");
    const std::string before = ReadFile();
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(ReadTitleText(), kDefaultTitleText);
    EXPECT_EQ(ErrorOf([] { WriteTitleText("New title"); }), "Failed to set data for 'Text'");
    EXPECT_EQ(ErrorOf([] { EnsureSettingsKey(); }), "(no error)");
    EXPECT_EQ(ReadFile(), before);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadTitleText(), "Stored title");
  }
}

TEST_F(SettingsStoreTest, ADamagedFileGivesTheDefaultAndIsLeftAlone) {
  const std::string cases[] = {
      "garbage",
      "REGEDIT4\n\n" + kSettingsSection + "\"Text\"=\"unterminated\n",
      "REGEDIT4\n\n" + kSettingsSection + "\"Text\"=hex(1):zz\n",
  };
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(damaged);
    WriteFile(damaged);
    EXPECT_EQ(ReadTitleText(), kDefaultTitleText);
    EXPECT_EQ(ErrorOf([] { WriteTitleText("New title"); }), "Failed to set data for 'Text'");
    EXPECT_EQ(ErrorOf([] { EnsureSettingsKey(); }), "(no error)");
    EXPECT_EQ(ReadFile(), damaged);
  }
}

TEST_F(SettingsStoreTest, AHugeFileGivesTheDefaultAndIsLeftAlone) {
  WriteFile("REGEDIT4\n\n" + kSettingsSection + "\"Text\"=\"hidden\"\n");
  const std::uintmax_t hugeSize = 50u << 20;
  fs::resize_file(File(), hugeSize);
  const fs::file_time_type written = fs::last_write_time(File());
  EXPECT_EQ(ReadTitleText(), kDefaultTitleText);
  EXPECT_EQ(ErrorOf([] { WriteTitleText("New title"); }), "Failed to set data for 'Text'");
  EXPECT_EQ(fs::file_size(File()), hugeSize);
  EXPECT_EQ(fs::last_write_time(File()), written);
}

TEST_F(SettingsStoreTest, SavesWhileAnotherProgramWritesKeepBothValues) {
  bool otherSucceeded = false;
  std::thread other([&otherSucceeded] {
    try {
      for (int i = 0; i < 50; ++i) {
        TRegistry registry;
        registry.OpenKey(kSettingsKeyPath, true);
        registry.WriteInteger("OtherCount", i);
      }
      otherSucceeded = true;
    } catch (const ERegistryException&) {
    }
  });
  std::string error = ErrorOf([] {
    for (int i = 0; i < 50; ++i) WriteTitleText("title " + std::to_string(i));
  });
  other.join();
  EXPECT_EQ(error, "(no error)");
  EXPECT_TRUE(otherSucceeded);
  EXPECT_EQ(ReadTitleText(), "title 49");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKeyPath));
  EXPECT_EQ(registry.ReadInteger("OtherCount"), 49);
}

}  // namespace

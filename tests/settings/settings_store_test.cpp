// The settings store: the title text in the per-user registry. What the registry itself does
// with odd values, damaged files and storage in any state is the registry test's part.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Registry.h"
#include "SettingsStore.h"
#ifdef _WIN32
#include "RegistryFixture.h"
#else
#include "RegistryFileFixture.h"
#endif

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The store's names, written out here rather than taken from its header.
constexpr char kKey[] = "Software\\PeloscreensaverZindleClock";
constexpr char kValue[] = "Text";
constexpr char kDefault[] = "Your 3D text on the clock";

std::string WithZero(std::string_view text) { return std::string(text) + '\0'; }

const std::string kSettingsSection = "[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n";

#ifdef _WIN32
using TStoreFixture = RegistryFixture;  // the system registry, in a private key of this process
#else
using TStoreFixture = RegistryFileFixture;
#endif

class SettingsStoreTest : public TStoreFixture {
 protected:
  // The storage holds the settings key, empty, and nothing else: on Linux the whole registry
  // file is that one section; the system registry is only asked about the key.
  void ExpectOnlyAnEmptySettingsKey() const {
#ifdef _WIN32
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
    EXPECT_TRUE(registry.GetValueNames().empty());
#else
    EXPECT_EQ(ReadFile(), "REGEDIT4\n\n" + kSettingsSection + "\n");
#endif
  }
  // The value "Text" as stored, read without the store.
  std::optional<TRegValue> StoredTitle() const {
    TRegistry registry;
    TRegValue value;
    if (!registry.OpenKeyReadOnly(kKey) || !registry.GetData(kValue, value)) return std::nullopt;
    return value;
  }
  // Stores the value "Text" as another program could.
  void PutTitle(const TRegValue& value) const {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    registry.PutData(kValue, value);
  }
};

TEST_F(SettingsStoreTest, ANewAccountReadsTheDefaultAndGetsAnEmptyKey) {
  EXPECT_EQ(ReadTitleText(), kDefault);
  ExpectOnlyAnEmptySettingsKey();
  EXPECT_FALSE(StoredTitle());
  EXPECT_EQ(ReadTitleText(), kDefault);
}

TEST_F(SettingsStoreTest, EnsureSettingsKeyCreatesTheKeyAndNoValue) {
  EnsureSettingsKey();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
  EXPECT_TRUE(registry.GetValueNames().empty());
  EnsureSettingsKey();
  ExpectOnlyAnEmptySettingsKey();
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
      {"the first character above the blanks stays", " !x! ", "!x!"},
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

// A title is held to 1000 characters wherever it comes in: counted in characters (code points of
// the UTF-8 text), neither in bytes nor in UTF-16 units, never cut inside one.
struct TLimitCase {
  const char* name;
  std::string text;
  std::string limited;
};

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_F(SettingsStoreTest, TitleIsCutAfterItsThousandthCharacter) {
  const std::string u = "\xC3\xBC";             // one character, two bytes
  const std::string clock = "\xF0\x9F\x95\x90";  // one character, four bytes, two UTF-16 units
  const TLimitCase cases[] = {
      {"empty", "", ""},
      {"999 letters", std::string(999, 'a'), std::string(999, 'a')},
      {"1000 letters", std::string(1000, 'a'), std::string(1000, 'a')},
      {"1001 letters", std::string(1001, 'a'), std::string(1000, 'a')},
      {"a megabyte", std::string(1 << 20, 'a'), std::string(1000, 'a')},
      {"1000 two-byte characters (2000 bytes) stay whole", Repeated(u, 1000), Repeated(u, 1000)},
      {"1001 two-byte characters", Repeated(u, 1001), Repeated(u, 1000)},
      {"a two-byte character as the 1000th", std::string(999, 'a') + u + "b", std::string(999, 'a') + u},
      {"a two-byte character as the 1001st", std::string(1000, 'a') + u, std::string(1000, 'a')},
      {"a four-byte character across byte 1000", std::string(998, 'a') + "\xF0\x9F\x95\x90" + "bc",
       std::string(998, 'a') + "\xF0\x9F\x95\x90" + "b"},
      {"1000 four-byte characters (2000 UTF-16 units) stay whole", Repeated(clock, 1000), Repeated(clock, 1000)},
      {"1001 four-byte characters", Repeated(clock, 1001), Repeated(clock, 1000)},
      {"a sequence cut short counts as one character", std::string(999, 'a') + "\xE6\x99" + "bc",
       std::string(999, 'a') + "\xE6\x99"},
  };
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(LimitTitleLength(text), c.limited != c.text);
    EXPECT_EQ(text, c.limited);
  }
}

#ifdef _WIN32
// The system registry keeps UTF-16, where a character above U+FFFF takes two units: stored and
// read, the title still holds 1000 characters.
TEST_F(SettingsStoreTest, TheLimitCountsCharactersNotUtf16Units) {
  const std::string clock = "\xF0\x9F\x95\x90";  // U+1F550: the units D83D DD50
  WriteTitleText(Repeated(clock, 1200));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\PeloscreensaverZindleClock", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  std::wstring units(2001, L'\0');
  DWORD type = REG_NONE, size = DWORD(2 * units.size());
  EXPECT_EQ(RegQueryValueExW(key, L"Text", nullptr, &type, reinterpret_cast<BYTE*>(units.data()), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 2u * 2001u);  // 1000 pairs and the zero
  EXPECT_EQ(units.substr(1998, 3), std::wstring(L"\xD83D\xDD50") + L'\0');
  EXPECT_EQ(ReadTitleText(), Repeated(clock, 1000));
}
#endif

// Reading cuts and says so; only Save stores anything, and Save stores the cut text.
TEST_F(SettingsStoreTest, ALongStoredTitleReadsCutWithANoteAndStaysStored) {
  const std::string stored = std::string(1000, 'x') + std::string(69000, 'y');
  PutTitle(Bytes(REG_SZ, WithZero(stored)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadTitleText(), std::string(1000, 'x'));
  const std::string note = testing::internal::GetCapturedStderr();
#ifndef _WIN32  // notes go to standard error on Linux
  EXPECT_EQ(note,
            "zindleclock: stored title longer than 1000 characters: cut to its first 1000 (the stored text is left "
            "as it is)\n");
#endif
  EXPECT_EQ(StoredTitle(), Bytes(REG_SZ, WithZero(stored)));

  // A short title gives no note.
  PutTitle(Bytes(REG_SZ, WithZero(std::string(1000, 'z'))));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadTitleText(), std::string(1000, 'z'));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Saving a longer text stores its first 1000 characters, trimmed again where the cut ends in blanks.
  WriteTitleText("  " + std::string(999, 'w') + "      tail");
  EXPECT_EQ(StoredTitle(), Bytes(REG_SZ, WithZero(std::string(999, 'w'))));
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

// Another program deletes the title while the store reads it. The store asks three times: does
// the value exist, its size, its data. Gone at the second question, it reads as the empty text;
// gone at the third, the read fails.
TEST_F(SettingsStoreTest, ATitleDeletedWhileItIsReadGivesTheEmptyTextOrFailsToGetData) {
  const std::pair<int, std::string> cases[] = {{1, "(no error) \"\""}, {2, "Failed to get data for 'Text'"}};
  for (const auto& [queries, outcome] : cases) {
    SCOPED_TRACE(queries);
    WriteTitleText("Stored title");
    TVanishingValueStorage storage(kValue, queries);
    std::string text = "(not read)";
    const std::string error = ErrorOf([&] { text = ReadTitleText(); });
    EXPECT_EQ(error == "(no error)" ? error + " " + testing::PrintToString(text) : error, outcome);
  }
}

#ifndef _WIN32  // both look at the registry file behind the store's back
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

// Storage that takes no change (here a folder without write permission; the registry test goes
// through every state of the storage): the key can't be opened with full access, so a stored
// title reads as the default, a save fails with its message and EnsureSettingsKey stays quiet.
TEST_F(SettingsStoreTest, StorageThatTakesNoChangeGivesTheDefaultAndAFailedSave) {
  WriteTitleText("Stored title");
  const std::string before = ReadFile();
  fs::permissions(Folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(ReadTitleText(), kDefault);
  EXPECT_EQ(ErrorOf([] { WriteTitleText("New title"); }), "Failed to set data for 'Text'");
  EXPECT_EQ(ErrorOf([] { EnsureSettingsKey(); }), "(no error)");
  EXPECT_EQ(ReadFile(), before);
  MakeWritableAgain();
  EXPECT_EQ(ReadTitleText(), "Stored title");
}
#endif

}  // namespace

// TRegistry as every platform has it, run against the platform's own storage: key paths, access
// rules, typed reads and writes and their messages. (The Linux storage's file is tested in
// registry_file_test.cpp, so is text stored without its terminating zero; the UTF-16 of the
// system registry of Windows in registry_win32_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Registry.h"
#include "RegistryFixture.h"

namespace {

using RegistryTest = RegistryFixture;

// What a call returns, in words, or "error: " and the message of the registry error it raises.
std::string OutcomeOf(const std::function<std::string()>& call) {
  // Only ERegistryException is turned into text; any other exception leaves the function and fails
  // the running test. The "error: " prefix lets one expected string stand for either a returned
  // value or a raised error.
  try {
    return call();
  } catch (const ERegistryException& error) {
    return std::string("error: ") + error.what();
  }
}

// The count comes first, so an empty read still gives a text to compare: size 0 gives "0 bytes",
// and the four bytes of a little-endian 1 give "4 bytes 01 00 00 00".
std::string BytesRead(const std::uint8_t* bytes, int size) {
  std::string text = std::to_string(size) + " bytes";
  // Room for a space, two hex digits and the terminating zero. A std::uint8_t never needs more
  // than two digits, so nothing is cut off.
  char hex[4];
  for (int i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", unsigned(bytes[i]));
    text += hex;
  }
  return text;
}

// ---- Typed reads ----------------------------------------------------------------------------

// The screensaver's password setting as the host reads it, stored with every type and size.
constexpr char kDesktop[] = "Control Panel\\Desktop";
constexpr char kName[] = "ScreenSaveUsePassword";
// Written as OutcomeOf words it, with a prefix of 7 characters. Compared with ErrorOf, which gives
// the bare message, the prefix has to be cut off first.
const std::string kInvalid = "error: Invalid data type for 'ScreenSaveUsePassword'";
const std::string kFailed = "error: Failed to get data for 'ScreenSaveUsePassword'";

// One row: what is stored, then what each way of asking about it must answer. storedName comes
// last and has a default, so only a row that stores under another spelling has to give it.
struct TTypedReadCase {
  const char* name;
  std::optional<TRegValue> stored;  // nullopt: absent
  TRegDataType type;
  // The size as GetDataSize reports it: -1 for an absent value, which keeps it apart from a value
  // stored with 0 bytes.
  int size;
  std::string readString, readInteger, readBinary;  // ReadBinaryData into a buffer of 8 bytes
  const char* storedName = kName;
};

// The rows fix these rules: ReadInteger takes only a DWORD of exactly 4 bytes, and a DWORD of
// another size fails to get data instead of having an invalid type. ReadString takes both string
// types up to the first zero, and gives "" for an absent value or for binary and typeless data of
// size 0. ReadBinaryData refuses strings and DWORDs, even a string of size 0, as well as data
// larger than the buffer.
TEST_F(RegistryTest, TypedReadsCheckTheTypeAndSize) {
  // Bytes that contain zeros are given with an explicit length, because a view made from a bare
  // literal ends at the first zero. DWORDs are little-endian: 04 03 02 01 is 0x01020304, which
  // reads as 16909060.
  const TTypedReadCase cases[] = {
      {"absent", std::nullopt, rdUnknown, -1, "", kFailed, "0 bytes"},
      {"DWORD 1", Bytes(REG_DWORD, std::string_view("\1\0\0\0", 4)), rdInteger, 4, kInvalid, "1", kInvalid},
      {"DWORD 0", Bytes(REG_DWORD, std::string_view("\0\0\0\0", 4)), rdInteger, 4, kInvalid, "0", kInvalid},
      {"DWORD ffffffff", Bytes(REG_DWORD, "\xff\xff\xff\xff"), rdInteger, 4, kInvalid, "-1", kInvalid},
      {"DWORD 80000000", Bytes(REG_DWORD, std::string_view("\0\0\0\x80", 4)), rdInteger, 4, kInvalid, "-2147483648",
       kInvalid},
      {"DWORD 01020304", Bytes(REG_DWORD, "\x04\x03\x02\x01"), rdInteger, 4, kInvalid, "16909060", kInvalid},
      {"DWORD of 2 bytes", Bytes(REG_DWORD, std::string_view("\1\0", 2)), rdInteger, 2, kInvalid, kFailed, kInvalid},
      {"DWORD of 5 bytes", Bytes(REG_DWORD, std::string_view("\1\0\0\0\0", 5)), rdInteger, 5, kInvalid, kFailed,
       kInvalid},
      {"string \"1\"", Bytes(REG_SZ, std::string_view("1\0", 2)), rdString, 2, "1", kInvalid, kInvalid},
      {"string of size 0", Bytes(REG_SZ, ""), rdString, 0, "", kInvalid, kInvalid},
      {"string with a zero inside", Bytes(REG_SZ, std::string_view("a\0b\0", 4)), rdString, 4, "a", kInvalid, kInvalid},
      {"expandable string", Bytes(REG_EXPAND_SZ, std::string_view("%HOME%\0", 7)), rdExpandString, 7, "%HOME%",
       kInvalid, kInvalid},
      {"binary of 4 bytes", Bytes(REG_BINARY, std::string_view("\1\0\0\0", 4)), rdBinary, 4, kInvalid, kInvalid,
       "4 bytes 01 00 00 00"},
      {"binary that fills the buffer", Bytes(REG_BINARY, "12345678"), rdBinary, 8, kInvalid, kInvalid,
       "8 bytes 31 32 33 34 35 36 37 38"},
      {"binary larger than the buffer", Bytes(REG_BINARY, "123456789"), rdBinary, 9, kInvalid, kInvalid, kInvalid},
      {"binary of size 0", Bytes(REG_BINARY, ""), rdBinary, 0, "", kInvalid, "0 bytes"},
      {"multi-string", Bytes(REG_MULTI_SZ, std::string_view("a\0\0", 3)), rdUnknown, 3, kInvalid, kInvalid,
       "3 bytes 61 00 00"},
      {"QWORD", Bytes(REG_QWORD, std::string_view("\1\0\0\0\0\0\0\0", 8)), rdUnknown, 8, kInvalid, kInvalid,
       "8 bytes 01 00 00 00 00 00 00 00"},
      {"none of size 0", Bytes(REG_NONE, ""), rdUnknown, 0, "", kInvalid, "0 bytes"},
      {"stored under the name in small letters", Bytes(REG_DWORD, std::string_view("\7\0\0\0", 4)), rdInteger, 4,
       kInvalid, "7", kInvalid, "screensaveusepassword"},
  };
  for (const TTypedReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TRegistry writer;
      ASSERT_TRUE(writer.OpenKey(kDesktop, true));
      // All rows use the same value, so the previous row's has to go first. Without this, the last
      // row would overwrite a value that keeps its old spelling, and the lookup across different
      // case would not be tested. The result is ignored, since there may be nothing to delete.
      writer.DeleteValue(kName);
      if (c.stored) writer.PutData(c.storedName, *c.stored);
    }
    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKey(kDesktop, false));
    EXPECT_EQ(registry.ValueExists(kName), c.stored.has_value());
    // Filled in even when GetDataInfo returns false: the absent row expects rdUnknown and size 0
    // here.
    TRegDataInfo info;
    EXPECT_EQ(registry.GetDataInfo(kName, info), c.stored.has_value());
    EXPECT_EQ(info.RegData, c.type);
    // The two queries differ for an absent value: GetDataInfo leaves a size of 0 where GetDataSize
    // returns -1, hence the lower bound.
    EXPECT_EQ(info.DataSize, std::max(c.size, 0));
    EXPECT_EQ(registry.GetDataType(kName), c.type);
    EXPECT_EQ(registry.GetDataSize(kName), c.size);
    EXPECT_EQ(OutcomeOf([&] { return registry.ReadString(kName); }), c.readString);
    EXPECT_EQ(OutcomeOf([&] { return std::to_string(registry.ReadInteger(kName)); }), c.readInteger);
    EXPECT_EQ(OutcomeOf([&] {
                std::uint8_t buffer[8] = {};
                // The order in which the two arguments are evaluated does not matter: the first is
                // only the buffer's address, and its bytes are looked at inside BytesRead, after
                // the read has filled them.
                return BytesRead(buffer, registry.ReadBinaryData(kName, buffer, sizeof buffer));
              }),
              c.readBinary);
  }
}

TEST_F(RegistryTest, AMissingKeyOrValueIsReportedWithoutCreatingAnything) {
  TRegistry registry(KEY_READ);
  EXPECT_FALSE(registry.OpenKey(kDesktop, false));
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_FALSE(registry.ValueExists(kName));
  EXPECT_EQ(registry.GetDataSize(kName), -1);
  // An absent value is an error for ReadInteger but an empty text for ReadString. substr(7) drops
  // "error: ", as ErrorOf returns the message alone.
  EXPECT_EQ(ErrorOf([&] { registry.ReadInteger(kName); }), kFailed.substr(7));
  EXPECT_EQ(registry.ReadString(kName), "");
  EXPECT_TRUE(registry.GetValueNames().empty());
  EXPECT_FALSE(registry.KeyExists(kDesktop));
  // The parent is checked too, since a failed open that had made part of the path would leave it
  // behind.
  EXPECT_FALSE(registry.KeyExists("Control Panel"));
}

// Another program deletes the value between the registry's two queries for it, its size and
// then its data.
TEST_F(RegistryTest, AValueDeletedBetweenItsSizeAndItsDataFailsToGetData) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Mine", true));
    writer.WriteString("V", "text");
  }
  // Declared before the registry and therefore destroyed after it, so it is in place for as long
  // as the registry is used.
  TVanishingValueStorage storage("V", 1);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", false));
  // A value that was never there reads as "". Here the size query still finds it, so the loss
  // shows as an error and not as an empty text.
  EXPECT_EQ(ErrorOf([&] { registry.ReadString("V"); }), "Failed to get data for 'V'");
  EXPECT_FALSE(registry.ValueExists("V"));
}

// ---- Typed writes ---------------------------------------------------------------------------

struct TTypedWriteCase {
  const char* name;
  std::function<void(TRegistry&)> write;  // writes the value "V"
  // The type and the raw bytes, which for text include the terminating zero.
  TRegValue stored;
};

// Text is stored with one terminating zero that counts in its size: the 18 characters of the
// quoted path take 19 bytes, and an empty string takes 1. A zero inside the text is kept, and a
// negative binary size stores no bytes.
TEST_F(RegistryTest, TypedWritesStoreTheirTypeAndBytes) {
  const TTypedWriteCase cases[] = {
      {"string", [](TRegistry& r) { r.WriteString("V", "a \"quoted\" C:\\path"); },
       Bytes(REG_SZ, std::string_view("a \"quoted\" C:\\path\0", 19))},
      {"empty string", [](TRegistry& r) { r.WriteString("V", ""); }, Bytes(REG_SZ, std::string_view("\0", 1))},
      {"string with a zero inside", [](TRegistry& r) { r.WriteString("V", std::string("a\0b", 3)); },
       Bytes(REG_SZ, std::string_view("a\0b\0", 4))},
      {"expandable string", [](TRegistry& r) { r.WriteExpandString("V", "%HOME%"); },
       Bytes(REG_EXPAND_SZ, std::string_view("%HOME%\0", 7))},
      {"integer 42", [](TRegistry& r) { r.WriteInteger("V", 42); }, Bytes(REG_DWORD, std::string_view("\x2a\0\0\0", 4))},
      {"integer -1", [](TRegistry& r) { r.WriteInteger("V", -1); }, Bytes(REG_DWORD, "\xff\xff\xff\xff")},
      {"smallest integer", [](TRegistry& r) { r.WriteInteger("V", INT_MIN); },
       Bytes(REG_DWORD, std::string_view("\0\0\0\x80", 4))},
      {"integer 0x01020304", [](TRegistry& r) { r.WriteInteger("V", 0x01020304); }, Bytes(REG_DWORD, "\x04\x03\x02\x01")},
      {"binary", [](TRegistry& r) { r.WriteBinaryData("V", "\x01\xab\xff", 3); }, Bytes(REG_BINARY, "\x01\xab\xff")},
      {"binary of size 0", [](TRegistry& r) { r.WriteBinaryData("V", "x", 0); }, Bytes(REG_BINARY, "")},
      {"binary of a negative size", [](TRegistry& r) { r.WriteBinaryData("V", "x", -5); }, Bytes(REG_BINARY, "")},
      {"any type", [](TRegistry& r) { r.PutData("V", Bytes(REG_QWORD, "12345678")); }, Bytes(REG_QWORD, "12345678")},
  };
  for (const TTypedWriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Each row overwrites the "V" of the row before without deleting it, so the type has to be
      // replaced along with the bytes.
      TRegistry writer;
      ASSERT_TRUE(writer.OpenKey("Software\\Mine", true));
      c.write(writer);
    }
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\Mine"));
    TRegValue stored;
    // GetData hands over the type and bytes without the checks of the typed reads, so a mistake in
    // those can't hide one in the writes.
    ASSERT_TRUE(reader.GetData("V", stored));
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_F(RegistryTest, EveryTypeOfValueComesBackAsWritten) {
  // 7 and 256 have no common factor, so the first 256 steps give every byte value once; i = 37
  // gives 259, which is stored as 3. The other 44 bytes repeat the start.
  std::string manyBytes;
  for (int i = 0; i < 300; ++i) manyBytes += char(i * 7);
  // Each piece is 22 bytes long in UTF-8, so the text stops growing at 455 pieces, or 10010 bytes.
  // Its multi-byte characters fall at many different offsets.
  std::string longText;
  while (longText.size() < 10000) longText += "Zeit f\xC3\xBCr die Uhr \xE2\x8C\x9A ";
  // PutData and GetData pass on sizes that don't suit the type: a DWORD of 2 bytes, or a string of
  // 0 bytes without even its zero. The empty name stands for the key's own value.
  const std::pair<const char*, TRegValue> cases[] = {
      {"Plain", Bytes(REG_SZ, std::string_view("plain text\0", 11))},
      {"Escapes", Bytes(REG_SZ, std::string_view("\"q\" \\ [x] ; @=\0", 15))},
      {"LineBreak", Bytes(REG_SZ, std::string_view("two\r\nlines\0", 11))},
#ifndef _WIN32  // the system registry keeps UTF-16, where broken UTF-8 becomes U+FFFD
      {"BadUtf8", Bytes(REG_SZ, std::string_view("\xff\xfe caf\xe9 \xc3\0", 11))},
#endif
      {"ZeroInside", Bytes(REG_SZ, std::string_view("a\0b\0", 4))},
      {"Empty", Bytes(REG_SZ, "")},
      {"Expand", Bytes(REG_EXPAND_SZ, std::string_view("%HOME%\0", 7))},
      {"Dword", Bytes(REG_DWORD, std::string_view("\x2a\0\0\x80", 4))},
      {"ShortDword", Bytes(REG_DWORD, "\x01\x02")},
      {"Binary", Bytes(REG_BINARY, manyBytes)},
      {"Long", Bytes(REG_SZ, longText + '\0')},
      {"Multi", Bytes(REG_MULTI_SZ, std::string_view("a\0b\0\0", 5))},
      {"Qword", Bytes(REG_QWORD, std::string_view("\x01\0\0\0\0\0\0\x80", 8))},
      {"None", Bytes(REG_NONE, "")},
      {"", Bytes(REG_SZ, std::string_view("the key's own value\0", 20))},
  };
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Types", true));
    // All values are stored under one key before the first is read, so one that damaged its
    // neighbour would be noticed.
    for (const auto& [name, value] : cases) writer.PutData(name, value);
  }
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Types", false));
  // The number of rows depends on the platform, so it is taken from the table. The key's own
  // value, with its empty name, is counted as well.
  EXPECT_EQ(reader.GetValueNames().size(), std::size(cases));
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    TRegValue stored;
    ASSERT_TRUE(reader.GetData(name, stored));
    EXPECT_EQ(stored, value);
  }
}

// ---- Keys and access ------------------------------------------------------------------------

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCase) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Zindle", true));
    registry.WriteString("Text", "first");
  }
  TRegistry registry;
  // Opened without leave to create, so success means that the existing key was found despite the
  // different case.
  ASSERT_TRUE(registry.OpenKey("SOFTWARE\\zindle", false));
  EXPECT_TRUE(registry.ValueExists("TEXT"));
  // This has to replace the value "Text", not add a second one; the list of names below would show
  // both.
  registry.WriteString("text", "second");
  EXPECT_EQ(registry.ReadString("tExT"), "second");
  EXPECT_EQ(registry.GetValueNames(), std::vector<std::string>{"Text"});  // spelt as first written
}

TEST_F(RegistryTest, KeyPathsFollowTheOpenKeyUnlessTheyStartWithABackslash) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Outer\\Inner", true));
    writer.WriteString("Where", "inner");
  }
  TRegistry registry;
  EXPECT_TRUE(registry.KeyExists("Software"));  // made on the way to the key below it
  // Names are compared whole: the beginning of an existing name is not a key.
  EXPECT_FALSE(registry.KeyExists("Soft"));
  ASSERT_TRUE(registry.OpenKey("Software\\Outer", false));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Outer");
  EXPECT_TRUE(registry.KeyExists("Inner"));
  // Looked up below the open key, as Software\Outer\Outer, which does not exist, although the open
  // key itself is called Outer.
  EXPECT_FALSE(registry.KeyExists("Outer"));
  // A single backslash at the end is accepted and does not appear in CurrentPath.
  ASSERT_TRUE(registry.OpenKey("Inner\\", false));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Outer\\Inner");
  EXPECT_EQ(registry.ReadString("Where"), "inner");
  EXPECT_FALSE(registry.OpenKey("Missing", false));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Outer\\Inner");  // a failed open keeps the open key
  EXPECT_EQ(registry.ReadString("Where"), "inner");
  // The leading backslash starts again from the root. Without it the path would be looked for
  // below Software\Outer\Inner and not be found.
  ASSERT_TRUE(registry.OpenKey("\\Software\\Outer", false));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Outer");
  // Both paths contain an empty name, the second because only its first backslash marks the root.
  // They are refused even though creating is allowed, and the open key stays open.
  for (const char* bad : {"Bad\\\\Name", "\\\\Bad"}) EXPECT_FALSE(registry.OpenKey(bad, true)) << bad;
  EXPECT_EQ(registry.CurrentPath(), "Software\\Outer");
  registry.CloseKey();
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_EQ(registry.CurrentPath(), "");
  EXPECT_FALSE(registry.ValueExists("Where"));
}

TEST_F(RegistryTest, WritesNeedAnOpenKey) {
  TRegistry registry;
  EXPECT_EQ(ErrorOf([&] { registry.WriteString("A", "x"); }), "Failed to set data for 'A'");
  EXPECT_EQ(ErrorOf([&] { registry.WriteInteger("B", 1); }), "Failed to set data for 'B'");
  // Without an open key the writes raise an error, while DeleteValue only returns false.
  EXPECT_FALSE(registry.DeleteValue("A"));
}

TEST_F(RegistryTest, AKeyOpenedForReadingRefusesChanges) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    registry.WriteString("A", "stored");
  }
  // Two ways to the same restriction: the access given to the constructor, and a registry with
  // default access whose key is opened read-only. Both must refuse alike.
  TRegistry readAccess(KEY_READ);
  ASSERT_TRUE(readAccess.OpenKey("Software\\Mine", false));
  TRegistry readOnly;
  ASSERT_TRUE(readOnly.OpenKeyReadOnly("Software\\Mine"));
  for (TRegistry* registry : {&readAccess, &readOnly}) {
    EXPECT_EQ(ErrorOf([&] { registry->WriteString("A", "new"); }), "Failed to set data for 'A'");
    EXPECT_EQ(ErrorOf([&] { registry->WriteInteger("B", 1); }), "Failed to set data for 'B'");
    EXPECT_FALSE(registry->DeleteValue("A"));
    EXPECT_EQ(registry->ReadString("A"), "stored");
  }
  // A fresh registry looks at what is really stored: a refused write must not have added "B" or
  // changed "A".
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Mine", false));
  EXPECT_EQ(reader.GetValueNames(), std::vector<std::string>{"A"});
  EXPECT_EQ(reader.ReadString("A"), "stored");
}

TEST_F(RegistryTest, DeletingAValueKeepsTheOthers) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
  for (const char* name : {"A", "B", "C"}) registry.WriteString(name, name);
  // Deleted through the other case; the second deletion below finds nothing and returns false.
  EXPECT_TRUE(registry.DeleteValue("b"));
  EXPECT_FALSE(registry.ValueExists("B"));
  EXPECT_FALSE(registry.DeleteValue("B"));
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Mine", false));
  EXPECT_EQ(reader.GetValueNames(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(RegistryTest, AWriteKeepsValuesStoredByOthersSinceTheKeyWasOpened) {
  TRegistry first;
  TRegistry second;
  ASSERT_TRUE(first.OpenKey("Software\\Shared", true));
  // Both registries open the key before either writes. If a write stored the key as it was when
  // opened, the second would wipe out "First".
  ASSERT_TRUE(second.OpenKey("Software\\Shared", true));
  first.WriteString("First", "1");
  second.WriteString("Second", "2");
  // A registry that is already open sees what another has written since, without opening the key
  // again.
  EXPECT_EQ(second.ReadString("First"), "1");
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey("Software\\Shared", false));
  EXPECT_EQ(reader.GetValueNames(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(RegistryTest, ConcurrentThreadsNeverLoseEachOthersValues) {
  std::vector<std::thread> writers;
  // Each thread writes only its own element, which needs no lock. The bits of a std::vector<bool>
  // could share memory and would not allow that.
  bool succeeded[4] = {};
  for (int w = 0; w < 4; ++w) {
    // w is captured by value because the loop goes on changing it while the threads run. The array
    // is captured by reference and outlives them, as they are joined below.
    writers.emplace_back([w, &succeeded] { succeeded[w] = WriteValuesOfOwnName("Thread" + std::to_string(w) + "_"); });
  }
  // All threads are joined before any result is read: this makes their writes to the array visible
  // here, and the values are checked only once no writer is left.
  for (std::thread& writer : writers) writer.join();
  for (int w = 0; w < 4; ++w) {
    EXPECT_TRUE(succeeded[w]) << w;
    // The prefixes Thread0_ to Thread3_ keep the threads' value names apart, so a missing value
    // was lost and not merely overwritten under the same name.
    ExpectAllValuesOf("Thread" + std::to_string(w) + "_");
  }
}

}  // namespace

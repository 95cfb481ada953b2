// The registry's storage on Linux: one REGEDIT4 file per user, read and written through
// TRegistry. What the file holds to the byte, and every state the file and its folder can be in.
// (What the registry does the same on every platform is in registry_test.cpp.)
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "Registry.h"
#include "RegistryFileFixture.h"

namespace fs = std::filesystem;

namespace {

// Equality of two long texts; on a difference, the lines around the first one, not the texts.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin();
  size_t from = at < 80 ? 0 : at - 80;
  return testing::AssertionFailure() << "the texts differ at byte " << at << ":\n  actual:   "
                                     << testing::PrintToString(actual.substr(from, 160)) << "\n  expected: "
                                     << testing::PrintToString(expected.substr(from, 160));
}

using RegistryFileTest = RegistryFileFixture;

TEST_F(RegistryFileTest, WritesTheFormatOfTheRegistryEditor) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Format", true));
    registry.WriteString("Name", "a \"quoted\" C:\\path");
    registry.WriteInteger("Count", 42);
    registry.WriteExpandString("Path", "%HOME%");
    registry.WriteBinaryData("Bytes", "\x01\xab\xff", 3);
    registry.WriteString("Lines", "a\nb");
    registry.WriteString("", "unnamed");
    registry.WriteInteger("Negative", -1);
    registry.PutData("NoZero", Bytes(REG_SZ, "abc"));
    registry.WriteString("Delete", "a\x7f");
  }
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Format]\n"
            "\"Name\"=\"a \\\"quoted\\\" C:\\\\path\"\n"
            "\"Count\"=dword:0000002a\n"
            "\"Path\"=hex(2):25,48,4f,4d,45,25,00\n"
            "\"Bytes\"=hex:01,ab,ff\n"
            "\"Lines\"=hex(1):61,0a,62,00\n"
            "@=\"unnamed\"\n"
            "\"Negative\"=dword:ffffffff\n"
            "\"NoZero\"=hex(1):61,62,63\n"
            "\"Delete\"=hex(1):61,7f,00\n"
            "\n");
}

// Value lines as a person or the registry editor may write them.
TEST_F(RegistryFileTest, ReadsValuesWrittenByHand) {
  const std::pair<std::string, TRegValue> cases[] = {
      {"\"Text\"=\"  as typed  \"", Bytes(REG_SZ, std::string_view("  as typed  \0", 13))},
      {"\"text\"=\"\\\"quoted\\\" C:\\\\clock\"", Bytes(REG_SZ, std::string_view("\"quoted\" C:\\clock\0", 18))},
      {"\"TEXT\"=\"\"", Bytes(REG_SZ, std::string_view("\0", 1))},
      {"\"Text\" = \"spaces around\"\t", Bytes(REG_SZ, std::string_view("spaces around\0", 14))},
      {"\"Text\"=hex(2):25,48,4f,4d,45,25,00", Bytes(REG_EXPAND_SZ, std::string_view("%HOME%\0", 7))},
      {"\"Text\"=HEX(1):61,00,62,00", Bytes(REG_SZ, std::string_view("a\0b\0", 4))},
      {"\"Text\"=hex(1):61,62,63", Bytes(REG_SZ, "abc")},
      {"\"Text\"=dword:2A", Bytes(REG_DWORD, std::string_view("\x2a\0\0\0", 4))},
      {"\"Text\"=dword:10", Bytes(REG_DWORD, std::string_view("\x10\0\0\0", 4))},  // trailing zeros count
      {"\"Text\"=dword:00000100", Bytes(REG_DWORD, std::string_view("\0\x01\0\0", 4))},
      {"\"Text\"=dword:a0", Bytes(REG_DWORD, std::string_view("\xa0\0\0\0", 4))},
      {"\"Text\"=dword:2560", Bytes(REG_DWORD, std::string_view("\x60\x25\0\0", 4))},
      {"\"Text\"=dword:12000000", Bytes(REG_DWORD, std::string_view("\0\0\0\x12", 4))},
      {"\"Text\"=hex:10,a0,0,00", Bytes(REG_BINARY, std::string_view("\x10\xa0\0\0", 4))},
      {"\"Text\"=hex(100):61", Bytes(0x100, "a")},
      {"\"Text\"=hex:", Bytes(REG_BINARY, "")},
      {"\"Text\"=hex:1,a, FF ,\\\n  0c,\\\n  d", Bytes(REG_BINARY, "\x01\x0a\xff\x0c\x0d")},
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(line);
    WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n" + line + "\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Mine"));
    TRegValue stored;
    ASSERT_TRUE(registry.GetData("Text", stored));
    EXPECT_EQ(stored, value);
  }
}

TEST_F(RegistryFileTest, LongHexListsWrapOntoIndentedLines) {
  std::vector<std::uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Wide", true));
    registry.WriteBinaryData("Blob", data.data(), int(data.size()));
  }
  std::istringstream lines(ReadFile());
  std::string line;
  int continued = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.starts_with("  ")) ++continued;
  }
  EXPECT_GT(continued, 10);
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\Wide"));
  std::vector<std::uint8_t> back(data.size());
  EXPECT_EQ(reader.ReadBinaryData("Blob", back.data(), int(back.size())), int(data.size()));
  EXPECT_EQ(back, data);
  EXPECT_EQ(ErrorOf([&] { reader.ReadBinaryData("Blob", back.data(), 10); }), "Invalid data type for 'Blob'");
}

TEST_F(RegistryFileTest, OtherHivesHaveNoStorage) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.OpenKey("Software\\Zindle", true));
  EXPECT_FALSE(registry.KeyExists("Software"));
  EXPECT_FALSE(fs::exists(Folder()));
}

// A write changes its own line and nothing else: other keys, values, comments, spelling of hex
// digits, line endings and a missing final line break all stay.
struct TPreservationCase {
  const char* name;
  const char* key;
  const char* valueName;
  std::string before;
  std::string after;
};

TEST_F(RegistryFileTest, WritesKeepEverythingElseOfTheFile) {
  const std::string head =
      "REGEDIT4\n"
      "\n"
      "; kept as it is\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n"
      "\"Keep\"=\"me\"\n"
      "\"List\"=hex(7):61,00,62,00,\\\n"
      "  00,00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Mine]\n"
      "\"Before\"=DWORD:0000000A\n";
  const std::string tail =
      "\"After\"=hex:FF\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Mine\\Sub]\n"
      "@=\"sub\"";
  const std::string original = head + "\"Text\"=\"old\"\n" + tail;
  const TPreservationCase cases[] = {
      {"replaced in place, spelt as before", "Software\\Mine", "TEXT", original, head + "\"Text\"=\"new\"\n" + tail},
      {"added after the key's last value", "Software\\Mine", "Added", original,
       head + "\"Text\"=\"old\"\n\"After\"=hex:FF\n\"Added\"=\"new\"\n" +
           tail.substr(tail.find("\n") + 1)},
      {"new key after a last line without line break", "Software\\New", "Text", original,
       original + "\n\n[HKEY_CURRENT_USER\\Software\\New]\n\"Text\"=\"new\"\n\n"},
      {"added to the last key", "Software\\Mine\\Sub", "Text", original, original + "\n\"Text\"=\"new\"\n"},
      {"Windows line endings", "Software\\Mine", "Text",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Mine]\r\n\"Before\"=\"b\"\r\n\r\n",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Mine]\r\n\"Before\"=\"b\"\r\n\"Text\"=\"new\"\r\n\r\n"},
      {"duplicate lines of one value become one", "Software\\Mine", "Text",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"Text\"=\"1\"\n\"x\"=\"y\"\n\"TEXT\"=\"2\"\n",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"x\"=\"y\"\n\"TEXT\"=\"new\"\n"},
  };
  for (const TPreservationCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.before);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(c.key, true));
    registry.WriteString(c.valueName, "new");
    EXPECT_EQ(ReadFile(), c.after);
  }
}

// A key with many values, written by hand in two sections that name the key in different case.
// The second section repeats every seventh name of the first in capitals with new data and adds
// names of its own. A repeated name counts once: where it first appears, spelt as it first
// appears, with the data it last has.
TEST_F(RegistryFileTest, ALargeKeyWithRepeatedNamesReadsAsOneValuePerName) {
  constexpr int kFirst = 30000, kAdded = 3000;
  auto name = [](const char* prefix, int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, i);
    return std::string(text);
  };
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Big]\n";
  for (int i = 0; i < kFirst; ++i) text += "\"" + name("Name", i) + "\"=\"first " + std::to_string(i) + "\"\n";
  text += "\n[HKEY_CURRENT_USER\\Software\\Between]\n\"Name00000\"=\"another key\"\n";
  text += "\n[hkey_current_user\\software\\BIG]\n";
  for (int i = 0; i < kFirst; i += 7) text += "\"" + name("NAME", i) + "\"=\"second " + std::to_string(i) + "\"\n";
  for (int i = 0; i < kAdded; ++i) text += "\"" + name("Added", i) + "\"=dword:" + name("000", i) + "\n";
  WriteFile(text);

  std::vector<std::string> expectedNames;
  for (int i = 0; i < kFirst; ++i) expectedNames.push_back(name("Name", i));
  for (int i = 0; i < kAdded; ++i) expectedNames.push_back(name("Added", i));
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Big"));
    EXPECT_EQ(registry.GetValueNames(), expectedNames);
    for (int i : {0, 1, 6, 7, 8, 14, 29995, 29999}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(registry.ReadString(name("nAmE", i)), (i % 7 ? "first " : "second ") + std::to_string(i));
    }
    EXPECT_EQ(registry.ReadInteger("added02999"), 0x2999);
    EXPECT_FALSE(registry.ValueExists(name("Name", kFirst)));
  }

  // A write to a repeated name leaves one line of it, its last one, spelt as there.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Big", false));
  registry.WriteString("name00007", "written");
  EXPECT_EQ(registry.ReadString("Name00007"), "written");
  std::string expectedText = text;
  const std::string firstLine = "\"Name00007\"=\"first 7\"\n", lastLine = "\"NAME00007\"=\"second 7\"\n";
  expectedText.erase(expectedText.find(firstLine), firstLine.size());
  expectedText.replace(expectedText.find(lastLine), lastLine.size(), "\"NAME00007\"=\"written\"\n");
  EXPECT_TRUE(SameText(ReadFile(), expectedText));
  expectedNames.erase(expectedNames.begin() + 7);
  expectedNames.insert(expectedNames.begin() + kFirst - 1, "NAME00007");
  EXPECT_EQ(registry.GetValueNames(), expectedNames);
  // Deleting a repeated name takes every line of it.
  EXPECT_TRUE(registry.DeleteValue("Name00014"));
  EXPECT_FALSE(registry.ValueExists("Name00014"));
  EXPECT_EQ(ReadFile().find("Name00014"), std::string::npos);
  EXPECT_EQ(ReadFile().find("NAME00014"), std::string::npos);
}

TEST_F(RegistryFileTest, DeletingAValueKeepsEveryOtherLine) {
  WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n\"B\"=\"2\"\n\"C\"=\"3\"\n\n");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", false));
  EXPECT_TRUE(registry.DeleteValue("b"));
  EXPECT_FALSE(registry.ValueExists("B"));
  EXPECT_FALSE(registry.DeleteValue("B"));
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n\"C\"=\"3\"\n\n");
}

TEST_F(RegistryFileTest, AFileDamagedAfterOpeningIsNotWrittenOver) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
  const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\ngarbage\n";
  WriteFile(damaged);
  EXPECT_EQ(ErrorOf([&] { registry.WriteInteger("A", 1); }), "Failed to set data for 'A'");
  EXPECT_FALSE(registry.DeleteValue("A"));
  EXPECT_EQ(ReadFile(), damaged);
}

// Another program removes the key while it is open here: the key takes no more values.
TEST_F(RegistryFileTest, AKeyDeletedAfterOpeningTakesNoValues) {
  WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", false));
  const std::string without = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n";
  WriteFile(without);
  EXPECT_EQ(ErrorOf([&] { registry.WriteString("B", "2"); }), "Failed to set data for 'B'");
  EXPECT_FALSE(registry.DeleteValue("A"));
  EXPECT_EQ(ReadFile(), without);
}

// Writing what a value holds already changes nothing on disk: the file is not replaced.
TEST_F(RegistryFileTest, WritingTheDataAValueHasLeavesTheFileAsItIs) {
  const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n";
  WriteFile(text);
  struct stat before {};
  ASSERT_EQ(stat(File().c_str(), &before), 0);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
  registry.WriteString("a", "1");
  struct stat after {};
  ASSERT_EQ(stat(File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
  EXPECT_EQ(ReadFile(), text);
}

// ---- Storage states -------------------------------------------------------------------------

// What the registry can do with the storage in a given state. Readable storage holds the key
// Software\Mine with the value A = "stored"; the checks read it, open it with full access, create
// the key Software\Other and write A = "a new text". Storage that takes no change is left as it
// was, to the byte.
struct TStorageState {
  std::string name;
  std::function<void(const RegistryFileFixture&)> make;
  bool readable;       // the key opens for reading and the value reads back
  bool openForChange;  // the existing key opens with full access
  bool changes;        // a key can be created and a value written
  std::string after;   // the file after the changes, when it takes them
  std::string lockFailure = {};  // why the writers' lock can't be had, below the error's message
};

// Runs the check in a child process, so that a call that blocks for ever can't hang the test:
// the check's report, or nullopt when the child was still running at the deadline (it is then
// killed).
std::optional<std::string> ReportWithin(std::chrono::seconds deadline, const std::function<std::string()>& check) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const std::string text = check() + "\n";
    ssize_t ignored = write(report[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(report[1]);
  std::string text;
  pollfd wait{report[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!text.ends_with('\n')) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0) break;
    char chunk[256];
    const ssize_t count = read(report[0], chunk, sizeof chunk);
    if (count <= 0) break;
    text.append(chunk, size_t(count));
  }
  close(report[0]);
  const bool finished = text.ends_with('\n');
  if (!finished) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (!finished) return std::nullopt;
  text.pop_back();
  return text;
}

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

std::string StorageReport(bool read, bool exists, bool openForChange, bool creates, const std::string& writeError) {
  return "read: " + std::string(read ? "stored" : "-") + ", key exists: " + YesNo(exists) +
         ", full access: " + YesNo(openForChange) + ", create: " + YesNo(creates) + ", write: " + writeError;
}

// What the registry does with the storage, in the same words as StorageReport.
std::string TryTheStorage() {
  TRegistry reader;
  const bool read = reader.OpenKeyReadOnly("Software\\Mine") && reader.ReadString("A") == "stored";
  const bool exists = TRegistry().KeyExists("Software\\Mine");
  const bool openForChange = TRegistry().OpenKey("Software\\Mine", false);
  const bool creates = TRegistry().OpenKey("Software\\Other", true);
  TRegistry writer;
  writer.OpenKey("Software\\Mine", true);
  const std::string error = RegistryFileFixture::ErrorOf([&] { writer.WriteString("A", "a new text"); });
  return StorageReport(read, exists, openForChange, creates, error);
}

// What lies at a path, to the byte for a plain file.
struct TPathState {
  fs::file_type type;
  std::string content;
  fs::file_time_type written;
  bool operator==(const TPathState&) const = default;
};

TPathState StateOf(const fs::path& path) {
  std::error_code ignored;
  TPathState state{fs::symlink_status(path, ignored).type(), {}, fs::last_write_time(path, ignored)};
  if (state.type == fs::file_type::regular) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    state.content = text.str();
  }
  return state;
}

const std::string kStored = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"stored\"\n";
constexpr size_t kLargestFile = 16 << 20;  // bytes

// The stored key padded with a comment to the given size.
std::string StoredPaddedTo(size_t size) {
  std::string text = kStored + "; ";
  text.resize(size - 1, 'x');
  return text + "\n";
}

std::function<void(const RegistryFileFixture&)> FileWith(const std::string& text) {
  return [text](const RegistryFileFixture& f) { f.WriteFile(text); };
}

TEST_F(RegistryFileTest, WhatEachStateOfTheStorageAllows) {
  const std::string bothCreated =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"a new text\"\n\n";
  const std::string section = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n";
  const std::string settings = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\PeloscreensaverZindleClock]\n";
  auto readOnly = [](auto path) {
    return [path](const RegistryFileFixture& f) {
      f.WriteFile(kStored);
      fs::permissions(path(f), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    };
  };
  std::vector<TStorageState> cases = {
      {"no file yet", [](const RegistryFileFixture&) {}, false, false, true, bothCreated},
      {"a good file", FileWith(kStored), true, true, true,
       section + "\"A\"=\"a new text\"\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\n"},
      {"an empty file", FileWith(""), false, false, true, bothCreated},
      {"a file of the largest size (a change would pass it)", FileWith(StoredPaddedTo(kLargestFile)), true, true,
       false, {}},
      {"a file one byte over the largest size", FileWith(StoredPaddedTo(kLargestFile + 1)), false, false, false, {}},
      {"a read-only file", readOnly([](const RegistryFileFixture& f) { return f.File(); }), true, false, false, {}},
      {"a read-only folder", readOnly([](const RegistryFileFixture& f) { return f.Folder(); }), true, false, false,
       {}},
      {"a FIFO", [](const RegistryFileFixture& f) { ASSERT_EQ(mkfifo(f.File().c_str(), 0600), 0); }, false, false,
       false, {}},
      {"a folder", [](const RegistryFileFixture& f) { fs::create_directory(f.File()); }, false, false, false, {}},
      {"a socket",
       [](const RegistryFileFixture& f) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(f.File().string().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, f.File().c_str());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       },
       false, false, false, {}},
      {"a link to an endless device", [](const RegistryFileFixture& f) { fs::create_symlink("/dev/zero", f.File()); },
       false, false, false, {}},
      {"a link loop",
       [](const RegistryFileFixture& f) {
         fs::create_symlink("loop.reg", f.File());
         fs::create_symlink("registry.reg", f.Folder() / "loop.reg");
       },
       false, false, false, {}},
      {"a good file whose lock can't be had (a folder in its place)",
       [](const RegistryFileFixture& f) {
         f.WriteFile(kStored);
         fs::create_directory(f.Folder() / "registry.reg.lock");
       },
       true, true, false, {},
       (Folder() / "registry.reg.lock").string() + ": " + std::strerror(EISDIR)},
  };
  for (const std::string& text : std::vector<std::string>{
           "not a registry file",
           "garbage",
           "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n",
           "REGEDIT4\n\n\"Orphan\"=\"value before any key\"\n",
           "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine\n",
           "REGEDIT4\n\n[HKEY_NOWHERE\\Software\\Mine]\n",
           "REGEDIT4\n\n[-HKEY_CURRENT_USER\\Software\\Mine]\n",
           "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\\\Mine]\n",
           section + "\"A\"=\"unterminated\n",
           settings + "\"Text\"=\"unterminated\n",
           section + "\"A\"=\"bad \\n escape\"\n",
           section + "\"A\"=-\n",
           section + "\"A\"=hex:1g\n",
           settings + "\"Text\"=hex(1):zz\n",
           section + "\"A\"=hex:01,,02\n",
           section + "\"A\"=hex:01,\\\n",
           section + "\"A\"=dword:123456789\n",
           section + "\"A\" \"no equals sign\"\n",
           section + "stray text\n",
       }) {
    cases.push_back({"damaged: " + testing::PrintToString(text), FileWith(text), false, false, false, {}});
  }
  for (const TStorageState& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWritableAgain();
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    c.make(*this);
    const TPathState before = StateOf(File());

    const std::optional<std::string> report = ReportWithin(std::chrono::seconds(20), TryTheStorage);
    const std::string expected = StorageReport(c.readable, c.readable, c.openForChange, c.changes,
                                               c.changes              ? "(no error)"
                                               : c.lockFailure.empty() ? "Failed to set data for 'A'"
                                                                       : "Failed to set data for 'A'\n" + c.lockFailure);
    EXPECT_EQ(report.value_or("(still waiting after 20 s)"), expected);
    if (c.changes) {
      EXPECT_EQ(ReadFile(), c.after);
    } else {
      EXPECT_TRUE(StateOf(File()) == before) << "changed";
    }
  }
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RegistryFileTest, StorageIsPrivateToTheUserAndLeavesNoTemporaryFiles) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    for (int i = 0; i < 5; ++i) registry.WriteInteger("Count", i);
  }
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

// A writer killed while it saves leaves its temporary file, ".registry.reg.XXXXXX" (six letters
// or digits), beside the registry file. The next write removes such files once they are ten
// minutes old: a younger one may belong to a writer still at work. Nothing else is touched.
enum class TEntryKind { kFile, kFolder, kLink };
struct TFolderEntryCase {
  const char* name;
  TEntryKind kind;
  int minutesOld;
  bool removed;
};

TEST_F(RegistryFileTest, AWriteRemovesStaleTemporariesOfItsOwnAndNothingElse) {
  const TFolderEntryCase cases[] = {
      {".registry.reg.a1B2c3", TEntryKind::kFile, 11, true},
      {".registry.reg.Zz9Yy8", TEntryKind::kFile, 60 * 24 * 30, true},
      {".registry.reg.q7W8e9", TEntryKind::kFile, 9, false},
      {".registry.reg.young0", TEntryKind::kFile, 0, false},
      {".registry.reg.abcde", TEntryKind::kFile, 60, false},
      {".registry.reg.abcdefg", TEntryKind::kFile, 60, false},
      {".registry.reg.ab-def", TEntryKind::kFile, 60, false},
      {".registry.reg.a\xc3\xa9" "cde", TEntryKind::kFile, 60, false},
      {".REGISTRY.REG.a1B2c3", TEntryKind::kFile, 60, false},
      {".other.reg.a1B2c3", TEntryKind::kFile, 60, false},
      {"registry.reg.a1B2c3", TEntryKind::kFile, 60, false},
      {"registry.reg.backup", TEntryKind::kFile, 60, false},
      {"registry.reg.lock", TEntryKind::kFile, 60, false},
      {".registry.reg.dir123", TEntryKind::kFolder, 60, false},
      {".registry.reg.lnk123", TEntryKind::kLink, 60, false},
  };
  WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n");
  const auto now = std::chrono::system_clock::now();
  for (const TFolderEntryCase& c : cases) {
    const fs::path path = Folder() / c.name;
    if (c.kind == TEntryKind::kFile) std::ofstream(path) << "REGEDIT4\n";
    if (c.kind == TEntryKind::kFolder) fs::create_directory(path);
    if (c.kind == TEntryKind::kLink) fs::create_symlink(File(), path);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        (now - std::chrono::minutes(c.minutesOld)).time_since_epoch());
    const timespec times[2] = {{seconds.count(), 0}, {seconds.count(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  auto present = [&](const char* name) { return fs::symlink_status(Folder() / name).type() != fs::file_type::not_found; };

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Mine"));
  EXPECT_EQ(registry.ReadString("A"), "1");
  for (const TFolderEntryCase& c : cases) EXPECT_TRUE(present(c.name)) << c.name << " went on reading";

  ASSERT_TRUE(registry.OpenKey("\\Software\\Mine", false));
  registry.WriteString("A", "2");
  for (const TFolderEntryCase& c : cases) EXPECT_EQ(present(c.name), !c.removed) << c.name;
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"2\"\n");
}

// A writer that dies in the middle of saving (here: it passes its file size limit, which ends it
// like a kill -9) leaves its temporary file; a later write removes it once it is stale.
TEST_F(RegistryFileTest, ATemporaryLeftByAWriterThatDiedIsRemovedWhenStale) {
  const std::string original = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n";
  WriteFile(original);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0}, smallFiles{200, 200};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &smallFiles);
    signal(SIGXFSZ, SIG_DFL);
    TRegistry registry;
    if (registry.OpenKey("Software\\Mine", false)) registry.WriteString("Long", std::string(1000, 'x'));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  EXPECT_EQ(ReadFile(), original);
  std::vector<std::string> entries = FolderEntries(Folder());
  std::vector<std::string> leftOvers;
  for (const std::string& name : entries) {
    if (name != "registry.reg" && name != "registry.reg.lock") leftOvers.push_back(name);
  }
  ASSERT_EQ(leftOvers.size(), 1u) << testing::PrintToString(entries);
  const std::string leftOver = leftOvers.front();

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", false));
  registry.WriteString("A", "2");
  EXPECT_EQ(FolderEntries(Folder()), entries) << "removed while it was young";
  const auto stale = std::chrono::duration_cast<std::chrono::seconds>(
      (std::chrono::system_clock::now() - std::chrono::minutes(11)).time_since_epoch());
  const timespec times[2] = {{stale.count(), 0}, {stale.count(), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (Folder() / leftOver).c_str(), times, 0), 0);
  registry.WriteString("A", "3");
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  EXPECT_EQ(registry.ReadString("A"), "3");
}

// A registry file that is a link (users keep their settings in a folder of their own and link
// them): reads and writes go through to the link's final target, and the link stays a link. A
// dangling link reads as a missing file and a write creates its target, but only in a folder that
// exists. (A link loop is among the storage states.)
struct TLinkCase {
  const char* name;
  // The links to make, as (path, link text), paths relative to the home folder.
  std::vector<std::pair<std::string, std::string>> links;
  const char* target;  // the file that the links lead to, relative to the home folder
  bool targetExists;
  bool writable;
};

TEST_F(RegistryFileTest, ALinkedFileIsWrittenThroughAndStaysALink) {
  const std::string ours = "../config/zindleclock/registry.reg";  // from the home folder
  const std::string home = Home().string();
  const TLinkCase cases[] = {
      {"absolute link", {{ours, home + "/dotfiles/zindle.reg"}}, "dotfiles/zindle.reg", true, true},
      {"relative link", {{ours, "../../home/dotfiles/zindle.reg"}}, "dotfiles/zindle.reg", true, true},
      {"chain of two links",
       {{ours, home + "/dotfiles/current.reg"}, {"dotfiles/current.reg", "versions/zindle.reg"}},
       "dotfiles/versions/zindle.reg", true, true},
      {"dangling link into a folder that exists", {{ours, "../../home/dotfiles/zindle.reg"}}, "dotfiles/zindle.reg",
       false, true},
      {"dangling link into a folder that doesn't", {{ours, home + "/gone/zindle.reg"}}, "gone/zindle.reg", false,
       false},
  };
  const std::string before = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n";
  const std::string after = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"2\"\n";
  const std::string created = after + "\n";
  for (const TLinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Home());
    fs::remove_all(Folder());
    fs::create_directories(Home() / "dotfiles" / "versions");
    fs::create_directories(Folder());
    for (const auto& [path, text] : c.links) fs::create_symlink(text, Home() / path);
    const fs::path target = Home() / c.target;
    if (c.targetExists) {
      std::ofstream(target) << before;
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    TRegistry registry;
    EXPECT_EQ(registry.OpenKeyReadOnly("Software\\Mine"), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(registry.ReadString("A"), "1");
    }
    EXPECT_EQ(registry.OpenKey("\\Software\\Mine", true), c.writable);
    EXPECT_EQ(ErrorOf([&] { registry.WriteString("A", "2"); }), c.writable ? "(no error)" : "Failed to set data for 'A'");

    for (const auto& [path, text] : c.links) {
      EXPECT_TRUE(fs::is_symlink(Home() / path)) << path;
      if (fs::is_symlink(Home() / path)) {
        EXPECT_EQ(fs::read_symlink(Home() / path), text);
      }
    }
    if (c.writable) {
      std::ifstream in(target);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), c.targetExists ? after : created);
      EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                c.targetExists ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                               : fs::perms::owner_read | fs::perms::owner_write);
      for (const fs::path& folder : {target.parent_path(), Folder()}) {
        for (const std::string& entry : FolderEntries(folder)) EXPECT_NE(entry[0], '.') << "left in " << folder;
      }
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "created";
    }
  }
}

TEST_F(RegistryFileTest, ReadsNeverMakeTheFileOrItsFolder) {
  TRegistry registry(KEY_READ);
  EXPECT_FALSE(registry.OpenKey("Control Panel\\Desktop", false));
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software"));
  EXPECT_FALSE(registry.KeyExists("Software"));
  EXPECT_TRUE(registry.OpenKey("", false));  // the hive itself
  EXPECT_FALSE(registry.ValueExists("A"));
  EXPECT_TRUE(registry.GetValueNames().empty());
  EXPECT_FALSE(fs::exists(PrivateRegistry().Config()));
}

TEST_F(RegistryFileTest, FallsBackToTheHomeFolderWithoutAnAbsoluteConfigFolder) {
  for (const char* config : {"", "relative/config"}) {
    SCOPED_TRACE(config);
    TScopedEnv configHome("XDG_CONFIG_HOME", config);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    EXPECT_TRUE(fs::exists(Home() / ".config" / "zindleclock" / "registry.reg"));
  }
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(RegistryFileTest, ConcurrentProcessesNeverLoseEachOthersValues) {
  std::vector<pid_t> children;
  for (int p = 0; p < 3; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(WriteValuesOfOwnName("Process" + std::to_string(p) + "_") ? 0 : 1);
    children.push_back(child);
  }
  EXPECT_TRUE(WriteValuesOfOwnName("Parent_"));
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ExpectAllValuesOf("Parent_");
  for (int p = 0; p < 3; ++p) ExpectAllValuesOf("Process" + std::to_string(p) + "_");
}

}  // namespace

// ---- Durability ------------------------------------------------------------------------------

// The test program's own fsync and rename stand in front of the C library's (the registry is
// linked into the program) and, while a test listens, note what they were called on.
namespace {

struct TFileCall {
  std::string call;
  std::string path;  // for rename: the old name
  std::string to;    // for rename: the new name
  bool operator==(const TFileCall&) const = default;
};
void PrintTo(const TFileCall& call, std::ostream* out) { *out << call.call << ' ' << call.path << ' ' << call.to; }

std::vector<TFileCall>* fileCalls = nullptr;

std::string PathOfDescriptor(int fd) {
  char path[4096];
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length > 0 ? std::string(path, size_t(length)) : "?";
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (fileCalls) fileCalls->push_back({"fsync", PathOfDescriptor(fd), {}});
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  if (fileCalls) fileCalls->push_back({"rename", fs::weakly_canonical(from), fs::weakly_canonical(to)});
  return real(from, to);
}

namespace {

// A save makes the temporary file reach the disk before the file's name points at it, and then
// the new name: a crash at any moment leaves the old file or the new one, never a short one.
TEST_F(RegistryFileTest, ASaveReachesTheDiskBeforeItsNameDoes) {
  WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", false));
  std::vector<TFileCall> calls;
  fileCalls = &calls;
  registry.WriteString("A", "2");
  fileCalls = nullptr;
  const std::string folder = fs::canonical(Folder()).string();
  ASSERT_FALSE(calls.empty());
  const std::string temporary = calls.front().path;
  EXPECT_TRUE(temporary.starts_with(folder + "/.registry.reg.")) << temporary;
  EXPECT_EQ(calls, (std::vector<TFileCall>{{"fsync", temporary, {}},
                                           {"rename", temporary, folder + "/registry.reg"},
                                           {"fsync", folder, {}}}));
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"2\"\n");
}

}  // namespace

// Where the named mutexes of Linux keep their lock files: the display's name in the file's name,
// and the checks that the folder is the user's alone.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linux/MutexFiles.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Follows a lock file's path from its parts: the display is brought to one spelling, joined to the
// mutex's name in a file name, and put in the first usable of several folders. The pure string
// rules are compared with tables. The folder list is read under set environment variables, and the
// folder check runs on real files in a temporary folder that is cleared before each row. The last
// part gives a folder away to another user, so it runs only as root.
TEST(MutexFiles, DisplaysOfOneServerHaveOneName) {
  struct TCase {
    const char* display;
    const char* normalised;
  };
  const TCase cases[] = {
      {":0", ":0"},
      {":0.0", ":0"},
      {":0.1", ":0"},  // another screen of the same server
      {"localhost:0.0", ":0"},
      {"unix:0", ":0"},
      {"127.0.0.1:10.0", ":10"},
      {":10", ":10"},  // not ":1"
      {":100.2", ":100"},
      {"pc7:10.0", "pc7:10"},
      {"pc7.example.org:3", "pc7.example.org:3"},
      {"[::1]:2.0", "[::1]:2"},
      {"pc7::1.0", "pc7:1"},  // DECnet's double colon
      {"", ""},
      {"nonsense", "nonsense"},
      {":abc", ":abc"},
      {":0.x", ":0.x"},
  };
  for (const TCase& c : cases) EXPECT_EQ(NormalisedDisplay(c.display), c.normalised) << c.display;
}

TEST(MutexFiles, FileNamesKeepOnlySafeCharacters) {
  EXPECT_EQ(MutexFileName("GLScene::ScreenSaver", ":0"), "mutex-GLScene__ScreenSaver@:0.lock");
  // Without a display the "@" goes too.
  EXPECT_EQ(MutexFileName("GLScene::ScreenSaver", ""), "mutex-GLScene__ScreenSaver.lock");
  // The slash has to go, or a display such as "../x" would lead out of the folder; dots alone may
  // stay.
  EXPECT_EQ(MutexFileName("a/b c", "../x:1"), "mutex-a_b_c@.._x:1.lock");
}

TEST(MutexFiles, TheFoldersAreTheRuntimeFolderThenOneOfTheUsersOwn) {
  const std::string own = "zindleclock-" + std::to_string(geteuid());
  struct TCase {
    std::optional<std::string> runtime, temp;
    std::vector<std::string> folders;
  };
  // An empty variable counts as an unset one: two empty strings give just the folder under /tmp.
  const TCase cases[] = {
      {"/run/user/7", "/var/tmp", {"/run/user/7", "/var/tmp/" + own}},
      {std::nullopt, "/var/tmp", {"/var/tmp/" + own}},
      {"", "", {"/tmp/" + own}},
      {std::nullopt, std::nullopt, {"/tmp/" + own}},
  };
  for (const TCase& c : cases) {
    TScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    TScopedEnv temp("TMPDIR", c.temp);
    EXPECT_EQ(MutexFolders(), c.folders) << c.runtime.value_or("(unset)") << " " << c.temp.value_or("(unset)");
  }
}

// A missing folder is made for the user alone; one that others could use, or that is not a
// folder of the user's at all, is refused with the reason.
TEST(MutexFiles, OnlyAFolderOfTheUsersOwnIsUsed) {
  TTempDir temp;
  const fs::path folder = temp.Path() / "locks";
  const std::string name = folder.string();
  struct TCase {
    const char* what;
    std::function<void()> prepare;
    std::optional<std::string> problem;
  };
  const bool root = geteuid() == 0;
  // The modes are set by chmod after the making, because the umask would cut those given at
  // creation.
  const TCase cases[] = {
      {"missing: made", [] {}, std::nullopt},
      {"the user's own, mode 0700", [&] { fs::create_directory(folder), chmod(folder.c_str(), 0700); }, std::nullopt},
      {"open to others, mode 0755", [&] { fs::create_directory(folder), chmod(folder.c_str(), 0755); },
       name + " is open to other users (mode 0755)"},
      {"open to the group, mode 0750", [&] { fs::create_directory(folder), chmod(folder.c_str(), 0750); },
       name + " is open to other users (mode 0750)"},
      {"world-writable and sticky, as /tmp", [&] { fs::create_directory(folder), chmod(folder.c_str(), 01777); },
       name + " is open to other users (mode 1777)"},
      {"a link to a folder of the user's", [&] {
         // The target itself would pass, being the user's with mode 0700, so the link alone is the
         // ground for refusal.
         fs::create_directory(temp.Path() / "real"), chmod((temp.Path() / "real").c_str(), 0700);
         fs::create_directory_symlink(temp.Path() / "real", folder);
       },
       name + " is a symbolic link"},
      {"a plain file", [&] { std::ofstream(folder) << "x"; }, name + " is not a folder"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    // Removing a link leaves its target, which therefore needs a line of its own.
    fs::remove_all(temp.Path() / "real");
    c.prepare();
    // This call also makes the folder when it is missing, which the checks below rely on in the
    // first row.
    EXPECT_EQ(PrivateFolderProblem(name), c.problem);
    if (c.problem) continue;
    struct stat status {};
    // lstat does not follow links, so a link could not pass for the folder here.
    ASSERT_EQ(lstat(name.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
  }
  std::ofstream(temp.Path() / "file") << "x";
  const std::string underFile = (temp.Path() / "file" / "locks").string();
  EXPECT_EQ(PrivateFolderProblem(underFile), underFile + ": " + std::strerror(ENOTDIR));

  // Another user's folder, mode 0700 or not: only root can make one here.
  if (!root) GTEST_SKIP() << "making a folder of another user needs root";
  // The last row left a plain file at this path, which must go before a folder can be made.
  fs::remove_all(folder);
  fs::create_directory(folder);
  chmod(folder.c_str(), 0700);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(PrivateFolderProblem(name), name + " belongs to user 65534, not to this user");
}

}  // namespace

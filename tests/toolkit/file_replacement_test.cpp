// Replacing files whole: only regular files are written over, links are written through, a
// replaced file keeps its permissions and owner, and the temporary's name is short. Everything
// happens in a private folder: device nodes are made there, never taken from /dev.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FileReplacement.h"
#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Writes content to path through a replacement; the replacement's error, empty on success.
std::string Replace(const fs::path& path, const std::string& content) {
  TFileReplacement file(path.string());
  if (!file.Error().empty()) return file.Error();
  EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), file.File()), content.size());
  if (!file.Commit()) return file.Error();
  return "";
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

class FileReplacement : public testing::Test {
 protected:
  TTempDir dir;
  fs::path Path(const std::string& name) const { return dir.Path() / name; }
};

TEST_F(FileReplacement, ANewFileAppearsWithTheUsualPermissionsAndNothingBesideIt) {
  const mode_t old = umask(027);
  EXPECT_EQ(Replace(Path("new.png"), "content"), "");
  umask(old);
  EXPECT_EQ(Read(Path("new.png")), "content");
  EXPECT_EQ(StatusOf(Path("new.png")).st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"new.png"});
}

// What is at the path that is not a file: refused with its kind named, left as it was, and no
// temporary left beside it.
TEST_F(FileReplacement, ANonRegularFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: can't be made here (not root)
    const char* error;
    mode_t kind;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "not a regular file: a folder", S_IFDIR},
      {"FIFO", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, "not a regular file: a FIFO",
       S_IFIFO},
      {"socket",
       [](const fs::path& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
         const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return made;
       },
       "not a regular file: a socket", S_IFSOCK},
      // The null device's numbers, as a node of our own in our own folder.
      {"character device", [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "not a regular file: a character device", S_IFCHR},
      {"block device", [](const fs::path& p) { return mknod(p.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0; },
       "not a regular file: a block device", S_IFBLK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir folder;
    const fs::path target = folder.Path() / "out.png";
    if (!c.make(target)) {
      std::cout << "skipped: can't make a " << c.name << " here\n";
      continue;
    }
    EXPECT_EQ(Replace(target, "picture"), c.error);
    EXPECT_EQ(StatusOf(target).st_mode & S_IFMT, c.kind);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.png"});
    // The same through a link to it.
    fs::create_symlink(target, folder.Path() / "link.png");
    EXPECT_EQ(Replace(folder.Path() / "link.png", "picture"), c.error);
    EXPECT_EQ(StatusOf(target).st_mode & S_IFMT, c.kind);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.png"));
  }
}

TEST_F(FileReplacement, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
  fs::create_directory(Path("real"));
  struct Case {
    const char* name;
    fs::path link;
    fs::path linkText;  // what the link holds
    fs::path target;    // where the content must end up
  };
  const Case cases[] = {
      {"absolute link", Path("absolute.png"), Path("real/a.png"), Path("real/a.png")},
      {"relative link", Path("relative.png"), "real/b.png", Path("real/b.png")},
      {"relative link in another folder", Path("real/up.png"), "../c.png", Path("c.png")},
      {"dangling link makes its target", Path("dangling.png"), "real/d.png", Path("real/d.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != std::string("dangling link makes its target")) Write(c.target, "old");
    fs::create_symlink(c.linkText, c.link);
    EXPECT_EQ(Replace(c.link, "new"), "");
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link), c.linkText);
    EXPECT_EQ(Read(c.target), "new");
  }
  // A chain of two links ends at the file.
  fs::create_symlink("absolute.png", Path("chain.png"));
  EXPECT_EQ(Replace(Path("chain.png"), "chained"), "");
  EXPECT_EQ(Read(Path("real/a.png")), "chained");
  EXPECT_TRUE(fs::is_symlink(Path("chain.png")));
  // A loop is no file.
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  EXPECT_NE(Replace(Path("loop1"), "x"), "");
  EXPECT_TRUE(fs::is_symlink(Path("loop1")));
}

TEST_F(FileReplacement, AReplacedFileKeepsItsPermissions) {
  for (mode_t mode : {0600, 0640, 0604, 0755, 02755}) {
    SCOPED_TRACE(mode);
    const fs::path target = Path("kept.png");
    Write(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    EXPECT_EQ(Replace(target, "new"), "");
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(StatusOf(target).st_mode & 07777, mode);
  }
}

TEST_F(FileReplacement, AReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path target = Path("owned.png");
  Write(target, "old");
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);  // nobody, nogroup
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  EXPECT_EQ(Replace(target, "new"), "");
  const struct stat status = StatusOf(target);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(Read(target), "new");
}

// A file system takes names of up to 255 bytes; the temporary's name must not be longer than
// the target's would allow.
TEST_F(FileReplacement, NamesUpToTheLongestTheFolderTakesWork) {
  for (size_t length : {231, 250, 255}) {
    SCOPED_TRACE(length);
    const fs::path target = Path(std::string(length - 4, 'n') + ".png");
    EXPECT_EQ(Replace(target, "long"), "");
    EXPECT_EQ(Read(target), "long");
    fs::remove(target);
  }
  EXPECT_EQ(Replace(Path(std::string(256, 'n')), "too long"), "File name too long");
}

TEST_F(FileReplacement, WithoutCommitTheTargetStaysAndNoTemporaryRemains) {
  Write(Path("target.png"), "old");
  {
    TFileReplacement file(Path("target.png").string());
    ASSERT_EQ(file.Error(), "");
    std::fputs("half", file.File());
    EXPECT_EQ(Names(dir.Path()).size(), 2u);  // the target and the temporary
  }
  EXPECT_EQ(Read(Path("target.png")), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"target.png"});
}

}  // namespace

// The registry's storage on Linux: the current user's hive is one REGEDIT4 text file,
// $XDG_CONFIG_HOME/zindleclock/registry.reg ($HOME/.config/zindleclock/registry.reg by default).
//
// Opening a key loads the file and keeps the key's values. Every change is a read-modify-write
// of the whole file under an advisory lock on registry.reg.lock, ending in an atomic replace
// (temporary file in the same folder, fsync, rename; a registry file that is a link is replaced
// at the link's final target, so the link stays): readers never see half a file, and two
// processes writing at once never lose each other's values. A file that doesn't parse is never
// written over; why it doesn't goes to standard error. Temporary files that a killed writer left
// behind are removed by a later writer.
//
// A writer waits for the lock a few seconds at most, and not at all once the program is asked to
// stop: a stuck process or a home folder on a network file system must not freeze the program.
// Then the change is not made, and the reason is both noted on standard error and kept for the
// caller's error message.
//
// Sections: where the file is - reading it - writing it (rights, links, the lock, temporaries,
// the atomic replace) - the storage.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Diagnostics.h"
#include "RegFileFormat.h"
#include "RegistryStorage.h"
#include "StopRequest.h"

namespace {

// ---- Where the file is ----------------------------------------------------------------------

// Files above this size are not read at all and count as damaged (the key can't be opened, and
// nothing is written over them), and no change makes a file larger. The registry holds a title
// text and a few small values, so a file this large isn't ours, and reading and parsing it would
// stall the saver.
constexpr off_t kMaxFileBytes = 16 << 20;

const std::string kFileName = "registry.reg";

// Why the last storage call of this thread failed, when it failed for want of the lock.
thread_local std::string lastFailure;

struct TStoragePaths {
  std::string folder;
  std::string file;
  std::string lock;
};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

// nullopt when the user has no home folder to keep a registry in.
std::optional<TStoragePaths> StoragePaths() {
  std::string config;
  const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
  if (xdgConfig && xdgConfig[0] == '/') {  // relative values are to be ignored
    config = xdgConfig;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return std::nullopt;
    config = home + "/.config";
  }
  std::string folder = config + "/zindleclock";
  return TStoragePaths{folder, folder + "/" + kFileName, folder + "/" + kFileName + ".lock"};
}

// ---- Reading it -----------------------------------------------------------------------------

enum class TLoadResult { kLoaded, kMissing, kUnusable };

// kUnusable: unreadable, not a plain file, too large, or not a registry file. Opened without
// blocking, so that a FIFO in the file's place is refused instead of waited on for ever. The
// parser's reason for a file that is not a registry file goes to standard error, so that the
// user can mend it.
TLoadResult LoadFile(const std::string& path, std::optional<TRegFile>& file) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? TLoadResult::kMissing : TLoadResult::kUnusable;
  struct stat status {};
  std::string text;
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxFileBytes;
  while (ok) {
    char chunk[65536];
    ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ok = count == 0;
      break;
    }
    text.append(chunk, size_t(count));
    ok = text.size() <= size_t(kMaxFileBytes);  // it may have grown since fstat
  }
  close(fd);
  if (!ok) return TLoadResult::kUnusable;
  std::string error;
  file = TRegFile::Parse(text, &error);
  if (!file) ReportDiagnostic(path + ": " + error);
  return file ? TLoadResult::kLoaded : TLoadResult::kUnusable;
}

// ---- Writing it -----------------------------------------------------------------------------

// A path without any write permission bit counts as read-only even for root, like a read-only
// key or file on Windows.
bool IsWritable(const std::string& path, bool isFolder) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || (status.st_mode & 0222) == 0) return false;
  return access(path.c_str(), isFolder ? W_OK | X_OK : W_OK) == 0;
}

// Where a save goes: the registry file itself or, when that is a link, the link's final target,
// so that the link stays a link (users keep settings in a folder of their own and link them).
struct TSaveTarget {
  std::string folder;
  std::string name;
  std::string Path() const { return folder + "/" + name; }
};

// Follows the links in the file's place, relative ones from the folder of the link. nullopt for
// a loop or a chain longer than the system itself follows.
std::optional<TSaveTarget> SaveTarget(const TStoragePaths& paths) {
  constexpr int kMaxLinks = 40;
  std::string path = paths.file;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status {};
    const size_t slash = path.rfind('/');
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return TSaveTarget{path.substr(0, slash), path.substr(slash + 1)};
    }
    char text[4096];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    if (length <= 0 || size_t(length) == sizeof text) return std::nullopt;
    const std::string link(text, size_t(length));
    path = link.starts_with('/') ? link : path.substr(0, slash + 1) + link;
  }
  return std::nullopt;
}

// Whether a change could be stored: the file and its folder are writable, or, without a file
// yet, the nearest existing folder on the way to it is. (Only our own folder is made when it is
// missing: a dangling link into a folder that doesn't exist fails when the file is replaced.)
bool StorageWritable(const TStoragePaths& paths) {
  std::optional<TSaveTarget> target = SaveTarget(paths);
  if (!target) return false;
  struct stat status {};
  if (stat(target->Path().c_str(), &status) == 0) {
    return IsWritable(target->Path(), false) && IsWritable(target->folder, true);
  }
  std::string folder = target->folder;
  while (stat(folder.c_str(), &status) != 0) {
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    folder.resize(slash);
  }
  return S_ISDIR(status.st_mode) && IsWritable(folder, true);
}

// Creates the missing folders of the path, readable by the user alone.
bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string prefix = folder.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The writers' lock, held from construction until destruction. flock locks belong to the open
// file, so they also keep apart two threads of one process. The wait for it is polled, so that
// it can end at a deadline and at a stop request. The deadline counts from the last change to the
// registry file: writers that take turns keep changing it, and only a holder that does nothing
// (a stuck process, a lost NFS lock) is given up on. A link in the lock's place is not followed
// (whoever put it there could point it anywhere): it is a lock that can't be had.
constexpr auto kLockPollInterval = std::chrono::milliseconds(10);
constexpr auto kLongestLockWait = std::chrono::seconds(3);

class TWriterLock {
 public:
  TWriterLock(const std::string& path, const std::string& watchedFile)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
    if (fd_ < 0) {
      failure_ = path + (errno == ELOOP ? " is a symbolic link, not a lock file" : ": " + std::string(std::strerror(errno)));
      return;
    }
    auto deadline = std::chrono::steady_clock::now() + kLongestLockWait;
    std::optional<TFileVersion> seen = VersionOf(watchedFile);
    for (;;) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      const int error = errno;
      if (std::optional<TFileVersion> now = VersionOf(watchedFile); now != seen) {
        seen = now;
        deadline = std::chrono::steady_clock::now() + kLongestLockWait;
      }
      if (error == EINTR) continue;
      if (error != EWOULDBLOCK) {
        failure_ = path + ": " + std::strerror(error);
      } else if (ProgramStopRequested()) {
        failure_ = path + " is held by another process; the program is stopping, so it waits no longer";
      } else if (std::chrono::steady_clock::now() >= deadline) {
        failure_ = path + " is held by another process, which changed nothing for " +
                   std::to_string(std::chrono::seconds(kLongestLockWait).count()) + " seconds; gave up waiting";
      } else {
        std::this_thread::sleep_for(kLockPollInterval);
        continue;
      }
      break;
    }
    close(fd_);
    fd_ = -1;
  }
  ~TWriterLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  TWriterLock(const TWriterLock&) = delete;
  TWriterLock& operator=(const TWriterLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Why the lock is not held.
  const std::string& Failure() const { return failure_; }

 private:
  // A file's identity and last change: a replaced file is a new inode.
  struct TFileVersion {
    ino_t inode;
    timespec modified;
    bool operator==(const TFileVersion& other) const {
      return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
             modified.tv_nsec == other.modified.tv_nsec;
    }
  };
  static std::optional<TFileVersion> VersionOf(const std::string& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return std::nullopt;
    return TFileVersion{status.st_ino, status.st_mtim};
  }

  int fd_;
  std::string failure_;
};

// A writer that dies while it saves leaves its temporary file, ".<file name>.XXXXXX" beside the
// file. Writers remove such files under the lock once they are older than any save can take.
constexpr char kTemporaryRandomChars[] = "XXXXXX";  // as mkstemp fills them: letters and digits
constexpr time_t kStaleTemporarySeconds = 10 * 60;

std::string TemporaryTemplate(const std::string& folder, const std::string& fileName) {
  return folder + "/." + fileName + "." + kTemporaryRandomChars;
}

bool IsTemporaryName(std::string_view entry, std::string_view fileName) {
  constexpr size_t kRandomLength = sizeof kTemporaryRandomChars - 1;
  if (entry.size() != fileName.size() + 2 + kRandomLength || entry[0] != '.' ||
      entry.substr(1, fileName.size()) != fileName || entry[1 + fileName.size()] != '.') {
    return false;
  }
  for (char c : entry.substr(entry.size() - kRandomLength)) {
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

// Plain files only: a folder or a link of that name is not a temporary of ours.
void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName) {
  DIR* entries = opendir(folder.c_str());
  if (!entries) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(entries)) {
    struct stat status {};
    if (IsTemporaryName(entry->d_name, fileName) &&
        fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        now - status.st_mtime >= kStaleTemporarySeconds) {
      unlinkat(dirfd(entries), entry->d_name, 0);
    }
  }
  closedir(entries);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += size_t(count);
  }
  return true;
}

// Replaces the target atomically; on failure the old file stays as it was. A file that exists
// keeps its permissions; a new one is readable by the user alone.
bool ReplaceFile(const TSaveTarget& target, const std::string& text) {
  struct stat status {};
  const mode_t mode = stat(target.Path().c_str(), &status) == 0 ? status.st_mode & 07777 : 0600;
  std::string temporary = TemporaryTemplate(target.folder, target.name);
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), target.Path().c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int folder = open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

// Read-modify-write under the writers' lock. edit returns false to drop the change. The file's
// new content, or nullopt when nothing was written.
std::optional<TRegFile> ModifyFile(const TStoragePaths& paths, const std::function<bool(TRegFile&)>& edit) {
  if (!StorageWritable(paths) || !MakeFolders(paths.folder)) return std::nullopt;
  TWriterLock lock(paths.lock, paths.file);
  if (!lock.Held()) {
    lastFailure = lock.Failure();
    ReportDiagnostic("settings not stored: " + lastFailure);
    return std::nullopt;
  }
  std::optional<TSaveTarget> target = SaveTarget(paths);
  if (!target) return std::nullopt;
  RemoveStaleTemporaries(target->folder, target->name);
  std::optional<TRegFile> file;
  TLoadResult loaded = LoadFile(paths.file, file);
  if (loaded == TLoadResult::kUnusable) return std::nullopt;
  if (loaded == TLoadResult::kMissing) file.emplace();
  std::string before = file->Text();
  if (!edit(*file)) return std::nullopt;
  std::string after = file->Text();
  if (loaded == TLoadResult::kLoaded && after == before) return file;
  // A file we could no longer read would lose every value in it.
  if (after.size() > size_t(kMaxFileBytes)) return std::nullopt;
  if (!ReplaceFile(*target, after)) return std::nullopt;
  return file;
}

// ---- The storage ----------------------------------------------------------------------------

std::optional<std::string> FullKeyPath(HKEY hive, const std::string& path) {
  if (hive != HKEY_CURRENT_USER) return std::nullopt;  // the only hive with storage
  std::string full = path.empty() ? std::string("HKEY_CURRENT_USER") : "HKEY_CURRENT_USER\\" + path;
  return TRegFile::IsValidKeyPath(full) ? std::optional<std::string>(full) : std::nullopt;
}

// An open key: its values as of the opening or the last change through it.
class TFileKey : public TRegistryStorage::TKey {
 public:
  TFileKey(std::string path, std::string fullPath, TRegKeyValues values)
      : path(std::move(path)), fullPath(std::move(fullPath)), values(std::move(values)) {}
  std::string path;      // relative to the hive
  std::string fullPath;  // with the hive's name first, as the file names keys
  TRegKeyValues values;
};

class TRegistryFileStorage : public TRegistryStorage {
 public:
  std::unique_ptr<TKey> OpenKey(HKEY hive, const std::string& path, REGSAM access, bool canCreate) override {
    lastFailure.clear();
    std::optional<TStoragePaths> paths = StoragePaths();
    std::optional<std::string> full = FullKeyPath(hive, path);
    if (!paths || !full) return nullptr;
    std::optional<TRegFile> file;
    TLoadResult loaded = LoadFile(paths->file, file);
    if (loaded == TLoadResult::kUnusable) return nullptr;
    if (loaded == TLoadResult::kMissing) file.emplace();
    // Rights to change the key need storage that takes changes.
    if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) && !StorageWritable(*paths)) return nullptr;
    if (!path.empty() && !file->KeyExists(*full)) {
      if (!canCreate) return nullptr;
      file = ModifyFile(*paths, [&](TRegFile& content) {
        content.CreateKey(*full);
        return true;
      });
      if (!file) return nullptr;
    }
    return std::make_unique<TFileKey>(path, *full, file->Values(*full));
  }

  bool KeyExists(HKEY hive, const std::string& path) override {
    std::optional<TStoragePaths> paths = StoragePaths();
    std::optional<std::string> full = FullKeyPath(hive, path);
    if (!paths || !full) return false;
    if (path.empty()) return true;  // the hive itself
    std::optional<TRegFile> file;
    return LoadFile(paths->file, file) == TLoadResult::kLoaded && file->KeyExists(*full);
  }

  std::optional<TRegValue> QueryValue(TKey& key, const std::string& name) override {
    const TRegValue* value = Open(key).values.Find(name);
    return value ? std::optional<TRegValue>(*value) : std::nullopt;
  }

  bool SetValue(TKey& key, const std::string& name, const TRegValue& value) override {
    lastFailure.clear();
    return Change(Open(key), [&](TRegFile& file, const std::string& keyPath) { return file.SetValue(keyPath, name, value); });
  }

  bool DeleteValue(TKey& key, const std::string& name) override {
    lastFailure.clear();
    return Change(Open(key), [&](TRegFile& file, const std::string& keyPath) { return file.DeleteValue(keyPath, name); });
  }

  std::string LastFailure() const override { return lastFailure; }

  std::vector<std::string> ValueNames(TKey& key) override {
    std::vector<std::string> names;
    for (const TRegFileValue& value : Open(key).values.All()) names.push_back(value.Name);
    return names;
  }

 private:
  static TFileKey& Open(TKey& key) { return static_cast<TFileKey&>(key); }

  // A change to the key's values, stored at once; the key's values are brought up to date.
  static bool Change(TFileKey& key, const std::function<bool(TRegFile&, const std::string&)>& edit) {
    std::optional<TStoragePaths> paths = StoragePaths();
    if (!paths) return false;
    std::optional<TRegFile> file = ModifyFile(*paths, [&](TRegFile& content) {
      // A key deleted since it was opened takes no values.
      return (key.path.empty() || content.KeyExists(key.fullPath)) && edit(content, key.fullPath);
    });
    if (!file) return false;
    key.values = file->Values(key.fullPath);
    return true;
  }
};

}  // namespace

TRegistryStorage& PlatformRegistryStorage() {
  static TRegistryFileStorage storage;
  return storage;
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "FileReplacement.h"

namespace {

// Why a file of that kind is not written over.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Follows the links at path to the name they end at (relative links from the link's folder);
// nullopt for a loop or a chain longer than the system itself follows.
std::optional<std::string> FinalTarget(std::string path) {
  constexpr int kMaxLinks = 40;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char text[4096];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    if (length <= 0 || size_t(length) == sizeof text) return std::nullopt;
    const std::string link(text, size_t(length));
    const size_t slash = path.rfind('/');
    path = link.starts_with('/') || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return std::nullopt;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void TFileReplacement::Open(const std::string& path) {
  std::optional<std::string> target = FinalTarget(path);
  if (!target) {
    error_ = std::strerror(ELOOP);
    return;
  }
  target_ = *target;
  struct stat status {};
  if (stat(target->c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      error_ = "not a regular file: " + KindOf(status.st_mode);
      return;
    }
    old_ = TOldFile{status.st_mode & 07777, status.st_uid, status.st_gid};
  } else if (errno != ENOENT) {
    error_ = std::strerror(errno);
    return;
  }
  std::string temporary = FolderOf(*target) + "/.tmp-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  temporary_ = temporary;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = std::strerror(errno);
    close(fd);
  }
}

void TFileReplacement::RemoveTemporary() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool TFileReplacement::SyncAndKeepPermissions(std::FILE* file) {
  const int fd = fileno(file);
  if (fsync(fd) != 0) return false;
  if (old_) {
    // The owner first: changing it clears the set-user and set-group bits, which the mode then
    // puts back. Only root may give a file away; anyone else keeps being its owner.
    if (fchown(fd, old_->Owner, old_->Group) != 0 && errno != EPERM) return false;
    return fchmod(fd, old_->Mode) == 0;
  }
  // What creating the file would have given it: 0666 less the umask (mkstemp made it 0600).
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0666 & ~mask) == 0;
}

bool TFileReplacement::PutInPlace() {
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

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

struct TFileReplacement::TState {
  std::string target;
  std::string temporary;
  std::optional<struct stat> old;  // the file being replaced, if there is one
  bool committed = false;
};

TFileReplacement::TFileReplacement(const std::string& path) : state_(std::make_unique<TState>()) {
  std::optional<std::string> target = FinalTarget(path);
  if (!target) {
    error_ = std::strerror(ELOOP);
    return;
  }
  state_->target = *target;
  struct stat status {};
  if (stat(target->c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      error_ = "not a regular file: " + KindOf(status.st_mode);
      return;
    }
    state_->old = status;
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
  state_->temporary = temporary;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = std::strerror(errno);
    close(fd);
  }
}

TFileReplacement::~TFileReplacement() {
  if (file_) std::fclose(file_);
  if (!state_->temporary.empty() && !state_->committed) unlink(state_->temporary.c_str());
}

bool TFileReplacement::Commit() {
  if (!file_) return false;
  std::FILE* file = file_;
  file_ = nullptr;
  const int fd = fileno(file);
  bool ok = std::fflush(file) == 0 && fsync(fd) == 0;
  if (ok && state_->old) {
    // The owner first: changing it clears the set-user and set-group bits, which the mode then
    // puts back. Only root may give a file away; anyone else keeps being its owner.
    if (fchown(fd, state_->old->st_uid, state_->old->st_gid) != 0 && errno != EPERM) ok = false;
    ok = ok && fchmod(fd, state_->old->st_mode & 07777) == 0;
  } else if (ok) {
    // What creating the file would have given it: 0666 less the umask (mkstemp made it 0600).
    const mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fd, 0666 & ~mask) == 0;
  }
  if (!ok) error_ = std::strerror(errno);
  if (std::fclose(file) != 0 && ok) {
    error_ = std::strerror(errno);
    ok = false;
  }
  if (ok && rename(state_->temporary.c_str(), state_->target.c_str()) != 0) {
    error_ = std::strerror(errno);
    ok = false;
  }
  if (!ok) return false;
  state_->committed = true;
  // The rename itself reaches the disk with the folder.
  const int folder = open(FolderOf(state_->target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

/*
 * Commits in a fixed order: flush, sync and permissions, close, rename; the rename runs only if
 * all before it succeeded.
 */
#include "FileReplacement.h"

#include <cerrno>
#include <cstring>
#include <utility>

TFileReplacement::TFileReplacement(const std::string& path) { Open(path); }

TFileReplacement::~TFileReplacement() {
  if (file_) std::fclose(file_);
  if (!committed_) RemoveTemporary();
}

bool TFileReplacement::Commit() {
  if (!file_) return false;
  std::FILE* file = std::exchange(file_, nullptr);
  bool ok = std::fflush(file) == 0 && SyncAndKeepPermissions(file);
  if (!ok) error_ = std::strerror(errno);
  // The file is closed even after a failure, whose error is then kept.
  if (std::fclose(file) != 0 && ok) {
    error_ = std::strerror(errno);
    ok = false;
  }
  committed_ = ok && PutInPlace();
  return committed_;
}

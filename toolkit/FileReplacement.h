// Writing a whole file in place of another, so that the file appears whole or not at all: the
// content goes to a temporary beside the target, which is then renamed over it.
//
// Only regular files are written: a folder, a device, a FIFO or a socket at the path is refused
// (never replaced by a file), and a link is followed to its final target, which is written, so
// the link stays a link. A replaced file keeps its permissions (and, where the system lets us,
// its owner); a new one gets the usual permissions of a new file. The temporary's name is short
// (".tmp-" and six letters), so that any name the folder takes can be written.
//
// Implementations: toolkit/linux/FileReplacementLinux.cpp, toolkit/win32/FileReplacementWin32.cpp.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class TFileReplacement {
 public:
  // Checks the path and opens the temporary. On failure Error() says why and File() is null.
  explicit TFileReplacement(const std::string& path);
  // Removes the temporary unless Commit succeeded.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Empty while all is well; otherwise why the file can't be written ("not a regular file: a
  // FIFO", the system's message, ...), without the path.
  const std::string& Error() const { return error_; }
  // The temporary, open for binary writing; null after a failure.
  std::FILE* File() const { return file_; }
  // Closes the temporary, gives it the old file's permissions and puts it in the target's place.
  // False with Error() set when that fails; the target then stays as it was.
  bool Commit();

  struct TState;  // the platform's own: target, temporary, what to keep

 private:
  std::string error_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<TState> state_;
};

// Writing a whole file in place of another, so that the file appears whole or not at all: the
// content goes to a temporary beside the target, which is then renamed over it.
//
// Only regular files are written: a folder, a device, a FIFO or a socket at the path is refused
// (never replaced by a file), and a link is followed to its final target, which is written, so
// the link stays a link. A replaced file keeps its permissions (and, where the system lets us,
// its owner); a new one gets the usual permissions of a new file. The temporary's name is short
// (".tmp-" and six letters), so that any name the folder takes can be written.
//
// The order of the steps is FileReplacement.cpp's; each system's own steps are in
// toolkit/linux/FileReplacementLinux.cpp and toolkit/win32/FileReplacementWin32.cpp.
#pragma once

#include <cstdio>
#include <optional>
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

 private:
  // The system's steps. Open sets file_, or error_ when the path can't be written.
  void Open(const std::string& path);
  // Makes the written bytes durable and gives the temporary the old file's permissions; false
  // with errno set.
  bool SyncAndKeepPermissions(std::FILE* file);
  // Renames the closed temporary over the target; false with error_ set.
  bool PutInPlace();
  void RemoveTemporary();

  std::string error_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
  std::string target_;     // the file written: the path's final target
  std::string temporary_;  // empty until made
  // What a replaced file keeps (on systems with owners and modes); empty for a new file.
  struct TOldFile {
    unsigned Mode = 0, Owner = 0, Group = 0;
  };
  std::optional<TOldFile> old_;
};

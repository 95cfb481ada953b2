#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "FileReplacement.h"
#include "UnicodeText.h"

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// What lies at path when it is not a file on a disk: "a folder", "a device"; empty otherwise,
// also when nothing is there.
std::string OtherKind(const std::string& path) {
  const std::wstring widePath = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "a folder";
  // NUL, CON, COM1 and the like exist in every folder: only a handle tells them from files.
  HANDLE handle = CreateFileW(widePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_DISK ? std::string() : std::string("a device");
}

}  // namespace

void TFileReplacement::Open(const std::string& path) {
  target_ = path;
  if (std::string kind = OtherKind(path); !kind.empty()) {
    error_ = "not a regular file: " + kind;
    return;
  }
  const std::string folder = FolderOf(path);
  const DWORD seed = GetTickCount() ^ GetCurrentProcessId();
  for (unsigned attempt = 0; attempt < 100 && !file_; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, ".tmp-%06lx", (unsigned long)((seed * 2654435761u + attempt) & 0xFFFFFF));
    const std::string temporary = folder + "\\" + name;
    const int fd =
        _wopen(WideFromUtf8(temporary).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error_ = std::strerror(errno);
      return;
    }
    temporary_ = temporary;
    file_ = _fdopen(fd, "wb");
    if (!file_) {
      error_ = std::strerror(errno);
      _close(fd);
      return;
    }
  }
  if (!file_ && error_.empty()) error_ = std::strerror(EEXIST);
}

void TFileReplacement::RemoveTemporary() {
  if (!temporary_.empty()) DeleteFileW(WideFromUtf8(temporary_).c_str());
}

// A new file takes the folder's usual permissions on this system: nothing to keep.
bool TFileReplacement::SyncAndKeepPermissions(std::FILE* file) { return _commit(_fileno(file)) == 0; }

bool TFileReplacement::PutInPlace() {
  if (MoveFileExW(WideFromUtf8(temporary_).c_str(), WideFromUtf8(target_).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  error_ = "Windows error " + std::to_string(GetLastError());
  return false;
}

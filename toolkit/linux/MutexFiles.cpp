// The lock files of the named mutexes: their names, their folders and the checks on them.
#include "MutexFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsLocalHost(std::string_view host) { return host.empty() || host == "localhost" || host == "unix" || host == "127.0.0.1"; }

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Works byte by byte and keeps the length: each byte of a multi-byte UTF-8 character becomes its
// own "_". A "/" is replaced too, so the result stays one path component.
std::string SafeForFileName(std::string_view text, bool keepColons) {
  std::string safe;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || (keepColons && c == ':');
    safe += keep ? c : '_';
  }
  return safe;
}

std::string Octal(mode_t mode) {
  char text[8];
  // The mask drops the file type bits, so 040755 prints as "0755".
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

}  // namespace

std::string NormalisedDisplay(std::string_view display) {
  // host:number[.screen]; the last colon separates them (an IPv6 host has colons of its own).
  const size_t colon = display.rfind(':');
  // Covers the empty string too, which MutexFileName then writes without an "@" part.
  if (colon == display.npos) return std::string(display);
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  // Only an all-digit screen is cut off. ":0.x" keeps "0.x" as its number, fails the next test and
  // comes back whole.
  if (const size_t dot = number.find('.'); dot != number.npos && IsDigits(number.substr(dot + 1)))
    number = number.substr(0, dot);
  if (!IsDigits(number)) return std::string(display);
  // For "pc7::0" the last colon leaves "pc7:" as host; dropping its colon gives "pc7:0".
  if (host.ends_with(':')) host.remove_suffix(1);  // DECnet's "host::0"
  return (IsLocalHost(host) ? std::string() : std::string(host)) + ":" + std::string(number);
}

std::string MutexFileName(std::string_view mutexName, std::string_view display) {
  std::string name = "mutex-" + SafeForFileName(mutexName, false);
  if (!display.empty()) name += "@" + SafeForFileName(display, true);
  return name + ".lock";
}

std::vector<std::string> MutexFolders() {
  std::vector<std::string> folders;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) folders.emplace_back(runtime);
  const char* temp = std::getenv("TMPDIR");
  // The effective user id keeps users who share /tmp apart, and is the same id
  // PrivateFolderProblem compares with the owner.
  std::string own = std::string(temp && *temp ? temp : "/tmp") + "/zindleclock-" + std::to_string(geteuid());
  if (folders.empty() || folders.front() != own) folders.push_back(own);
  return folders;
}

std::optional<std::string> PrivateFolderProblem(const std::string& folder) {
  // An existing folder is no failure here, but its kind, owner and mode are still unknown, so the
  // checks below run either way.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder + ": " + std::strerror(errno);
  struct stat status {};
  // lstat looks at a link itself; stat would follow it and the link test could never match.
  if (lstat(folder.c_str(), &status) != 0) return folder + ": " + std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return folder + " is a symbolic link";
  if (!S_ISDIR(status.st_mode)) return folder + " is not a folder";
  if (status.st_uid != geteuid())
    return folder + " belongs to user " + std::to_string(status.st_uid) + ", not to this user";
  // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
  if (status.st_mode & 077) return folder + " is open to other users (mode " + Octal(status.st_mode) + ")";
  return std::nullopt;
}

// The toolkit's error classes: every error the toolkit raises derives from Exception and carries
// the text that the application's error box shows.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  std::string Message() const { return what(); }
};

// A registry value that can't be read or written, or has the wrong type for the read asked for.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// The toolkit's error class: every error the toolkit raises derives from Exception and carries
// the text that the application's error box shows.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  std::string Message() const { return what(); }
};

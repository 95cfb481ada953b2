/*
 * Takes the arguments as already split and compares bytes against plain ASCII ranges, so the
 * locale has no say in either reading.
 */
#include "ModeLetter.h"

#include <cstdint>

std::string ModeLetter(const std::vector<std::string>& args) {
  if (args.empty() || args[0].size() < 2) return {};
  char letter = args[0][1];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return std::string(1, letter);
}

HWND WindowHandleFromText(const std::string& text) {
  constexpr std::int64_t kLargest = 2147483647;
  if (text.empty()) return 0;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    // "120" runs 1, 12, 120; leading zeros add nothing, so "007" gives 7.
    value = value * 10 + (c - '0');
    if (value > kLargest) return 0;  // stops before the running value can overflow
  }
  return WindowHandleFromNumber(std::uintptr_t(value));
}

HWND WindowHandleArgument(const std::vector<std::string>& args) {
  return args.size() >= 2 ? WindowHandleFromText(args[1]) : 0;
}

/*
 * Walks the line once with a single index: each turn of the outer loop skips separators, then
 * gathers one word.
 */
#include "CommandLine.h"

namespace {

// Without the cast, bytes above 127 could be negative and count as separators.
bool Separates(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < commandLine.size() && Separates(commandLine[at])) ++at;
    if (at == commandLine.size()) return words;
    std::string word;
    bool quoted = false;
    for (; at < commandLine.size() && (quoted || !Separates(commandLine[at])); ++at) {
      if (commandLine[at] == '"') quoted = !quoted;
      else word += commandLine[at];
    }
    words.push_back(std::move(word));
  }
}

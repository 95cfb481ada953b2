/*
 * Reads an indented-style text of nested objects and their properties into a tree of
 * TDescriptionNode, and converts property values to typed ones. ParseDescription stores values as
 * trimmed strings together with their line numbers and does not interpret them. The other parsers
 * work on one such string each and signal a malformed value through a bool, so that the caller can
 * decide which type a property has.
 */
#include "Description.h"

#include <cerrno>
#include <cstdlib>

#include "Failure.h"

namespace {

// The result is a view into the same characters, valid only as long as they are. Dropping '\r'
// lets files with CRLF line ends parse alike.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string LineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool ParseDescription(std::string_view text, TDescriptionNode& root, std::string* error) {
  // A stack of the objects not yet closed, innermost last. The root stays at the bottom, so a size
  // of 1 means that no object is open.
  std::vector<TDescriptionNode*> open{&root};
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    if (line.substr(0, 7) == "object ") {
      const std::string_view rest = Trim(line.substr(7));
      const size_t colon = rest.find(':');
      if (colon == std::string_view::npos || Trim(rest.substr(0, colon)).empty() ||
          Trim(rest.substr(colon + 1)).empty())
        return Fail(error, LineError(lineNumber, "expected 'object Name: TClass'"));
      TDescriptionNode node;
      node.Name = std::string(Trim(rest.substr(0, colon)));
      node.ClassName = std::string(Trim(rest.substr(colon + 1)));
      node.Line = lineNumber;
      open.back()->Children.push_back(std::move(node));
      // The pointer stays valid although Children is a vector: a node gets another child only
      // while it is on top of the stack, when its earlier children have already been popped.
      open.push_back(&open.back()->Children.back());
    } else if (line == "end") {
      if (open.size() == 1) return Fail(error, LineError(lineNumber, "'end' without an object"));
      open.pop_back();
    } else {
      // The first '=' splits the line, so "Caption = a=b" has the value "a=b".
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos || open.size() == 1)
        return Fail(error, LineError(lineNumber, "expected 'Property = value' inside an object"));
      open.back()->Properties.push_back(
          {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))), lineNumber});
    }
  }
  if (open.size() != 1) return Fail(error, LineError(lineNumber, "object '" + open.back()->Name + "' has no 'end'"));
  return true;
}

bool ParseFloats(const std::string& value, float* out, int count) {
  const char* p = value.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    out[i] = std::strtof(p, &end);
    // Without progress there was no number left, so too few values fail here; too many fail at the
    // final Trim. Earlier elements of out are overwritten even on failure.
    if (end == p || errno == ERANGE) return false;
    p = end;
  }
  return Trim(p).empty();
}

bool ParseInt(const std::string& value, int* out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(value.c_str(), &end, 10);
  // The explicit range matters where long has 64 bits; with 32 bits ERANGE catches the overflow.
  if (end == value.c_str() || *end != '\0' || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L)
    return false;
  *out = int(v);
  return true;
}

bool ParseBool(const std::string& value, bool* out) {
  if (value == "True") *out = true;
  else if (value == "False") *out = false;
  else return false;
  return true;
}

bool ParseQuoted(const std::string& value, std::string* out) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  out->clear();
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '"') {
      // The bound keeps the closing quote from serving as the second of a pair: "a""b" gives a"b,
      // but "a"" is refused.
      if (i + 2 < value.size() && value[i + 1] == '"') ++i;  // "" stands for one quote
      else return false;
    }
    out->push_back(value[i]);
  }
  return true;
}

std::vector<std::string> ParseSet(const std::string& value, bool* ok) {
  std::vector<std::string> items;
  *ok = value.size() >= 2 && value.front() == '[' && value.back() == ']';
  if (!*ok) return items;
  std::string_view inner(value.data() + 1, value.size() - 2);
  while (!Trim(inner).empty()) {
    const size_t comma = inner.find(',');
    const std::string_view item = Trim(inner.substr(0, comma));
    // "[a,,b]" fails here, while "[]" gives an empty set and "[a,]" just a, because the loop ends
    // once only blanks remain.
    if (item.empty()) {
      *ok = false;
      return {};
    }
    items.emplace_back(item);
    inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
  }
  return items;
}

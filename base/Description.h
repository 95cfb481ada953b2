// Reader for stored descriptions: the text format in which windows, scenes and layouts are kept.
//
//   object Name: TClassName        a component, its properties, its children, then "end"
//     Property.Path = value        numbers separated by blanks, "text", Identifier, or [a, b]
//   end
//
// Lines starting with '#' are comments. Properties keep the order in which they are stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TDescriptionProperty {
  std::string Name;
  std::string Value;  // as written, trimmed
  int Line = 0;
};

struct TDescriptionNode {
  std::string Name, ClassName;
  int Line = 0;
  std::vector<TDescriptionProperty> Properties;
  std::vector<TDescriptionNode> Children;
};

// Parses a whole description; the top-level objects become the root's children. Returns false
// with a message naming the line in *error (may be nullptr) when the text is not a description.
bool ParseDescription(std::string_view text, TDescriptionNode& root, std::string* error);

// Value readers: false when the value does not have that form.
bool ParseFloats(const std::string& value, float* out, int count);
bool ParseInt(const std::string& value, int* out);
bool ParseBool(const std::string& value, bool* out);   // True / False
bool ParseQuoted(const std::string& value, std::string* out);  // "text"; "" inside stands for "
std::vector<std::string> ParseSet(const std::string& value, bool* ok);  // [a, b]

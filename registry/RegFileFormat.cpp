// The REGEDIT4 text: reading it into lines, the edits, and writing values back in the registry
// editor's own format.
//
// Sections: text helpers - parsing the data of a value - names and key paths - a key's values -
// reading and writing the file - edits - formatting a value.
#include "RegFileFormat.h"

#include <cstdio>

// ---- Text helpers ---------------------------------------------------------------------------

namespace {

// Parsing turns the text into a list of lines, where a key or value line carries both its raw
// bytes and its parsed path or value. Writing out joins the raw bytes again, so an edit has to
// keep the raw text and the parsed part of a line in step. Lookups walk the list and treat a value
// as belonging to the nearest key line above it. Edits first collect line indices, then replace,
// erase or insert lines; new text comes from the formatter, whose output the parser reads back to
// the same type and data.
constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Hex lists wrap once a line passes this many characters, as the registry editor wraps them.
constexpr size_t kHexLineWidth = 76;

constexpr std::string_view kHiveNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                           "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

// Folds ASCII letters only, without the locale, so the bytes of a multi-byte UTF-8 character pass
// through unchanged.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Builds the lookup key of TRegKeyValues. It has to fold exactly as SameRegistryName does, or the
// index and the line searches would disagree about which names are equal.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = FoldCase(c);
  return upper;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameRegistryName(text.substr(0, prefix.size()), prefix);
}

// The line without its line ending.
std::string_view Content(std::string_view raw) {
  while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.remove_suffix(1);
  return raw;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The key itself or a key below it.
bool IsSameOrBelow(std::string_view path, std::string_view key) {
  if (path.size() == key.size()) return SameRegistryName(path, key);
  // The backslash check keeps a sibling with a longer name out: "Software\Keyboard" starts with
  // "Software\Key" but has 'b' where the separator would be.
  return path.size() > key.size() && path[key.size()] == '\\' && SameRegistryName(path.substr(0, key.size()), key);
}

// ---- Parsing the data of a value ------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits, nothing else.
bool ParseHexNumber(std::string_view text, std::uint32_t& number) {
  // Eight digits fill 32 bits exactly, so the shift below cannot push a digit out.
  if (text.empty() || text.size() > 8) return false;
  number = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    number = number << 4 | std::uint32_t(digit);
  }
  return true;
}

// Comma-separated bytes of one or two hex digits; a comma may end the list.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
  while (true) {
    size_t comma = text.find(',');
    // With no comma left, comma is npos and substr takes the rest of the text. "25,00," gives 0x25
    // and 0x00, then an empty last token that ends the list with success.
    std::string_view token = TrimSpaces(text.substr(0, comma));
    bool last = comma == text.npos;
    if (token.empty()) return last;  // "" or a trailing comma ends the list; ",," is an error
    std::uint32_t byte = 0;
    if (token.size() > 2 || !ParseHexNumber(token, byte)) return false;
    // Bytes go straight into the caller's vector, so after a failure it may hold the start of the
    // list.
    bytes.push_back(std::uint8_t(byte));
    if (last) return true;
    text.remove_prefix(comma + 1);
  }
}

// A quoted string starting at text[pos]; \\ and \" are the only escapes. pos ends past the quote.
bool ParseQuoted(std::string_view text, size_t& pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') return false;
  for (size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    if (c == '\\') {
      // A backslash before another character, or at the end of the text, makes the whole string
      // invalid instead of being taken literally.
      if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) return false;
      c = text[++i];
    }
    out += c;
  }
  return false;
}

// The inverse of ParseQuoted: C:\a becomes "C:\\a" with its quotes, and reading that gives C:\a
// again.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

bool IsValidUtf8(const std::uint8_t* bytes, size_t size) {
  size_t i = 0;
  while (i < size) {
    std::uint8_t lead = bytes[i];
    // The count of leading one bits in the first byte gives the sequence length. 0 marks a byte
    // that cannot start a character, such as a continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > size) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      code = code << 6 | (bytes[i + k] & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects characters written longer than needed (C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach), values past the Unicode range and surrogates.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// REG_SZ data that a quoted string gives back unchanged: printable UTF-8 and one final zero.
bool QuotedFormHolds(const TRegValue& value) {
  const std::vector<std::uint8_t>& data = value.Data;
  if (value.Type != REG_SZ || data.empty() || data.back() != 0) return false;
  // The loop leaves out the final zero. A zero further in counts as a control character and fails
  // here, so such data is written as hex, as is text with line breaks or tabs.
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] < 0x20 || data[i] == 0x7F) return false;
  }
  return IsValidUtf8(data.data(), data.size() - 1);
}

// The data after "=": a quoted string, dword:, hex: or hex(type):.
bool ParseData(std::string_view text, TRegValue& value) {
  text = TrimSpaces(text);
  if (!text.empty() && text.front() == '"') {
    size_t pos = 0;
    std::string content;
    // The closing quote has to be the last character; text after it, even a comment, makes the
    // line invalid.
    if (!ParseQuoted(text, pos, content) || pos != text.size()) return false;
    value.Type = REG_SZ;
    value.Data.assign(content.begin(), content.end());
    // The quoted form leaves out the terminating zero, which is part of the stored data;
    // QuotedFormHolds relies on finding it there.
    value.Data.push_back(0);
    return true;
  }
  if (StartsWithNoCase(text, "dword:")) {
    std::uint32_t number = 0;
    if (!ParseHexNumber(text.substr(6), number)) return false;
    value.Type = REG_DWORD;
    // The digits are written most significant first but the data is little-endian: dword:0000002a
    // becomes the bytes 2a 00 00 00.
    value.Data = {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16), std::uint8_t(number >> 24)};
    return true;
  }
  if (StartsWithNoCase(text, "hex:")) {
    value.Type = REG_BINARY;
    return ParseHexBytes(text.substr(4), value.Data);
  }
  if (StartsWithNoCase(text, "hex(")) {
    // In "hex(2):25,00" the closing bracket is at 5, so the type is the one character at 4 and the
    // bytes start at 7. The type is itself a hex number, matching the %x in FormatValueLine.
    size_t close = text.find("):");
    return close != text.npos && ParseHexNumber(text.substr(4, close - 4), value.Type) &&
           ParseHexBytes(text.substr(close + 2), value.Data);
  }
  return false;
}

}  // namespace

// ---- Names and key paths --------------------------------------------------------------------

bool SameRegistryName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Parse and SetValue both apply this check, so SetValue doesn't add a section that Parse would
// then refuse.
bool TRegFile::IsValidKeyPath(std::string_view path) {
  if (path.empty() || path.find('\n') != path.npos || path.find('\r') != path.npos) return false;
  size_t hiveEnd = path.find('\\');
  std::string_view hive = path.substr(0, hiveEnd);
  bool knownHive = false;
  for (std::string_view name : kHiveNames) knownHive = knownHive || SameRegistryName(hive, name);
  if (!knownHive) return false;
  if (hiveEnd == path.npos) return true;
  // No empty key names: no doubled or trailing backslash.
  return path.find("\\\\") == path.npos && path.back() != '\\';
}

// ---- A key's values -------------------------------------------------------------------------

void TRegKeyValues::Set(const std::string& name, const TRegValue& value) {
  // values_.size() is the position the new entry is about to take. Entries are never removed or
  // reordered, so the stored indices stay valid.
  auto [known, added] = indexByName_.try_emplace(UpperCase(name), values_.size());
  if (added) {
    values_.push_back({name, value});
  } else {
    values_[known->second].Value = value;
  }
}

void TRegKeyValues::Reserve(size_t count) {
  values_.reserve(count);
  indexByName_.reserve(count);
}

// The pointer leads into the vector, so a later Set that adds a name can leave it dangling.
const TRegValue* TRegKeyValues::Find(std::string_view name) const {
  auto known = indexByName_.find(UpperCase(name));
  return known == indexByName_.end() ? nullptr : &values_[known->second].Value;
}

// ---- Reading and writing the file -----------------------------------------------------------

TRegFile::TRegFile() {
  lines_.push_back({std::string(kHeader) + eol_, TLineKind::kOther, {}, {}});
  lines_.push_back({eol_, TLineKind::kOther, {}, {}});
}

std::optional<TRegFile> TRegFile::Parse(std::string_view text, std::string* error) {
  TRegFile file;
  // An empty file holds no keys yet.
  if (text.empty()) return file;
  file.lines_.clear();

  size_t pos = 0;
  int lineNumber = 0;
  // Hands out one physical line with its ending still attached. The last line may have none. The
  // caller checks pos against the text's size before asking for another line.
  auto nextLine = [&]() {
    size_t newline = text.find('\n', pos);
    size_t end = newline == text.npos ? text.size() : newline + 1;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    ++lineNumber;
    return line;
  };
  auto fail = [&](const std::string& why) -> std::optional<TRegFile> {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };

  std::string_view first = nextLine();
  std::string_view header = Content(first);
  // The byte order mark is skipped for the comparison only; it stays in the raw line and is
  // written back.
  if (header.starts_with(kByteOrderMark)) header.remove_prefix(kByteOrderMark.size());
  if (TrimSpaces(header) != kHeader) return fail("the file does not start with " + std::string(kHeader));
  // The first line decides the ending for the lines that edits write. Existing lines keep their
  // own endings, even in a file that mixes them.
  if (first.ends_with("\r\n")) file.eol_ = "\r\n";
  file.lines_.push_back({std::string(first), TLineKind::kOther, {}, {}});

  bool inSection = false;
  while (pos < text.size()) {
    std::string_view raw = nextLine();
    std::string_view content = TrimSpaces(Content(raw));
    TLine line{std::string(raw), TLineKind::kOther, {}, {}};
    if (content.empty() || content.front() == ';') {
      line.kind = TLineKind::kOther;
    } else if (content.front() == '[') {
      std::string_view path = content.substr(1, content.size() - 1);
      if (!path.ends_with(']')) return fail("a key name without its closing bracket");
      path.remove_suffix(1);
      // The editor's form for deleting a key, "[-HKEY_...]", fails here too, because the minus
      // sign becomes part of the hive's name.
      if (!IsValidKeyPath(path)) return fail("not a key of a registry hive: " + std::string(path));
      line.kind = TLineKind::kSection;
      line.path = path;
      inSection = true;
    } else if (content.front() == '"' || content.front() == '@') {
      if (!inSection) return fail("a value before the first key");
      size_t at = 0;
      // The unnamed value keeps an empty Name, which FormatValueLine turns back into "@".
      if (content.front() == '@') {
        at = 1;
      } else if (!ParseQuoted(content, at, line.value.Name)) {
        return fail("a value name without its closing quote");
      }
      std::string_view rest = TrimSpaces(content.substr(at));
      if (rest.empty() || rest.front() != '=') return fail("a value name without '='");
      // A copy, because a continued list is joined from several physical lines that are not
      // adjacent once their backslashes and endings are gone.
      std::string data(TrimSpaces(rest.substr(1)));
      // A hex list ending in a backslash goes on in the next line.
      while (StartsWithNoCase(data, "hex") && data.ends_with('\\')) {
        if (pos >= text.size()) return fail("a hex list that goes on past the end of the file");
        data.pop_back();
        std::string_view more = nextLine();
        // The raw text takes in the continuation lines, so one TLine can span several physical
        // lines and is replaced or erased as a whole.
        line.raw += more;
        data += TrimSpaces(Content(more));
      }
      if (!ParseData(data, line.value.Value)) return fail("data that is not a quoted string, dword: or hex list");
      line.kind = TLineKind::kValue;
    } else {
      return fail("neither a key, a value nor a comment");
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::string TRegFile::Text() const {
  std::string text;
  for (const TLine& line : lines_) text += line.raw;
  return text;
}

// ---- Edits ----------------------------------------------------------------------------------

template <class Visit>
void TRegFile::ForEachValueLine(std::string_view keyPath, Visit visit) const {
  // A key may have several sections. The flag is set anew at every section line, so values from
  // all of them are visited, in ascending index order. The visitor must not add or remove lines,
  // since the loop is walking them.
  bool inKey = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == TLineKind::kSection) {
      inKey = SameRegistryName(lines_[i].path, keyPath);
    } else if (inKey && lines_[i].kind == TLineKind::kValue) {
      visit(i, lines_[i]);
    }
  }
}

bool TRegFile::KeyExists(std::string_view keyPath) const {
  for (const TLine& line : lines_) {
    if (line.kind == TLineKind::kSection && IsSameOrBelow(line.path, keyPath)) return true;
  }
  return false;
}

void TRegFile::CreateKey(std::string_view keyPath) {
  // A key that exists only through a section below it gets no section of its own here; SetValue
  // adds one when it needs it.
  if (!KeyExists(keyPath)) AppendSection(keyPath);
}

TRegKeyValues TRegFile::Values(std::string_view keyPath) const {
  TRegKeyValues values;
  // A line holds at most one value, so the line count is an upper bound and the containers don't
  // have to grow during the loop.
  values.Reserve(lines_.size());
  ForEachValueLine(keyPath, [&](size_t, const TLine& line) { values.Set(line.value.Name, line.value.Value); });
  return values;
}

bool TRegFile::SetValue(std::string_view keyPath, const std::string& name, const TRegValue& value) {
  // The explicit length 3 brings the zero byte into the search set; without it the view would end
  // before that byte.
  if (name.find_first_of(std::string_view("\r\n\0", 3)) != name.npos || !IsValidKeyPath(keyPath)) return false;
  std::vector<size_t> found;
  ForEachValueLine(keyPath, [&](size_t index, const TLine& line) {
    if (SameRegistryName(line.value.Name, name)) found.push_back(index);
  });
  if (!found.empty()) {
    // The last line of that name is the one whose data Values reports, so it is the one to
    // rewrite. This has to happen before EraseLines, which shifts the indices.
    TLine& line = lines_[found.back()];
    bool hadLineEnding = line.raw.ends_with('\n');
    line.value.Value = value;
    line.raw = FormatValueLine(line.value.Name, value);
    // Only the file's last line can lack an ending, and FormatValueLine adds one, so it is cut off
    // again to leave the end of the file as it was.
    if (!hadLineEnding) line.raw.resize(line.raw.size() - eol_.size());
    // Earlier lines of the same name were overridden anyway; drop them so the file says one thing.
    found.pop_back();
    EraseLines(found);
    return true;
  }

  // lines_.size() stands for "no section found". The loop doesn't stop at a match, so of several
  // sections for the key the last one takes the new value.
  size_t section = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == TLineKind::kSection && SameRegistryName(lines_[i].path, keyPath)) section = i;
  }
  if (section == lines_.size()) section = AppendSection(keyPath);
  // The new line goes below the section's last value, or right below the key line if it has none.
  // With the key at 2, values at 3 and 4 and a blank line at 5, after is 4 and the blank line
  // still separates the next key.
  size_t after = section;
  for (size_t i = section + 1; i < lines_.size() && lines_[i].kind != TLineKind::kSection; ++i) {
    if (lines_[i].kind == TLineKind::kValue) after = i;
  }
  InsertLine(after, {FormatValueLine(name, value), TLineKind::kValue, {}, {name, value}});
  return true;
}

// Removes every line of that name, since an earlier duplicate left behind would become the value.
// The section line stays, so the key still exists when its last value is gone.
bool TRegFile::DeleteValue(std::string_view keyPath, std::string_view name) {
  std::vector<size_t> found;
  ForEachValueLine(keyPath, [&](size_t index, const TLine& line) {
    if (SameRegistryName(line.value.Name, name)) found.push_back(index);
  });
  EraseLines(found);
  return !found.empty();
}

// ---- Formatting a value ---------------------------------------------------------------------

std::string TRegFile::FormatValueLine(const std::string& name, const TRegValue& value) const {
  std::string line = name.empty() ? "@=" : Quote(name) + "=";
  const std::vector<std::uint8_t>& data = value.Data;
  char number[16];
  if (QuotedFormHolds(value)) {
    line += Quote(std::string_view(reinterpret_cast<const char*>(data.data()), data.size() - 1));
  } else if (value.Type == REG_DWORD && data.size() == 4) {
    // The top byte is made unsigned before the shift, because as an int a byte of 0x80 or more
    // would reach the sign bit.
    std::snprintf(number, sizeof number, "%08x", unsigned(data[0] | data[1] << 8 | data[2] << 16 | unsigned(data[3]) << 24));
    line += "dword:" + std::string(number);
  } else {
    std::snprintf(number, sizeof number, "%x", unsigned(value.Type));
    line += value.Type == REG_BINARY ? std::string("hex:") : "hex(" + std::string(number) + "):";
    size_t lineStart = 0;
    for (size_t i = 0; i < data.size(); ++i) {
      std::snprintf(number, sizeof number, "%02x", unsigned(data[i]));
      line += number;
      // The last byte gets no comma and no wrap, so the list can't end in a backslash with nothing
      // after it.
      if (i + 1 == data.size()) break;
      line += ',';
      // The width is checked after the comma is added. A continuation line holds 2 spaces and 25
      // bytes of 3 characters, 77 in all, before its backslash.
      if (line.size() - lineStart > kHexLineWidth) {
        line += "\\" + eol_;
        lineStart = line.size();
        line += "  ";
      }
    }
  }
  return line + eol_;
}

void TRegFile::EraseLines(const std::vector<size_t>& ascending) {
  if (ascending.empty()) return;
  // Lines before the first index stay in place. Erasing 3 and 5 from seven lines moves 4 to 3 and
  // 6 to 4, then cuts the list to five. The indices must ascend, because next advances only on a
  // match.
  size_t kept = ascending.front();
  for (size_t i = kept, next = 0; i < lines_.size(); ++i) {
    if (next < ascending.size() && ascending[next] == i) {
      ++next;
    } else {
      lines_[kept++] = std::move(lines_[i]);
    }
  }
  lines_.resize(kept);
}

void TRegFile::InsertLine(size_t after, TLine line) {
  if (!lines_[after].raw.ends_with('\n')) lines_[after].raw += eol_;
  lines_.insert(lines_.begin() + std::ptrdiff_t(after + 1), std::move(line));
}

size_t TRegFile::AppendSection(std::string_view keyPath) {
  const TLine& last = lines_.back();
  // Worked out before the push_back calls below, which can reallocate the lines and leave last
  // dangling.
  bool lastIsBlank = last.kind == TLineKind::kOther && TrimSpaces(Content(last.raw)).empty();
  if (!last.raw.ends_with('\n')) lines_.back().raw += eol_;
  // Keys are set apart by an empty line.
  if (!lastIsBlank) lines_.push_back({eol_, TLineKind::kOther, {}, {}});
  lines_.push_back({"[" + std::string(keyPath) + "]" + eol_, TLineKind::kSection, std::string(keyPath), {}});
  lines_.push_back({eol_, TLineKind::kOther, {}, {}});
  // The section line is second from the end, before the blank line just added. In a new file it
  // lands at 2, after the header and its blank line.
  return lines_.size() - 2;
}

// Font fallback on Windows: the fonts of the system's font folder, in a fixed order. First the
// fonts Windows itself falls back to (Segoe UI, then each script's own: Microsoft YaHei and
// JhengHei, Yu Gothic, Meiryo, Malgun Gothic, Nirmala UI, ... Segoe UI Symbol), then every other
// font of the folder by file name. Each file's character map is read once with FreeType, through
// a stream (only the tables asked for are read); the font that is chosen is handed over as its
// bytes, read once.
#include "FontFallbackWin32.h"

#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "UnicodeText.h"
#include "Utf8Files.h"

namespace {

// Windows' fallback fonts, best first, by file name in lower case.
const char* const kSystemFallbackFiles[] = {
    "segoeui.ttf",  "msyh.ttc",     "msjh.ttc",    "yugothm.ttc",  "meiryo.ttc",   "malgun.ttf",
    "nirmala.ttf",  "nirmala.ttc",  "leelawui.ttf", "ebrima.ttf",  "gadugi.ttf",   "mmrtext.ttf",
    "himalaya.ttf", "monbaiti.ttf", "javatext.ttf", "seguihis.ttf", "seguisym.ttf", "simsunb.ttf",
};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::string FontsFolder() {
  wchar_t windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return Utf8FromWide(windows) + "\\Fonts";
}

// File names in the folder that look like outline fonts.
std::vector<std::string> FontFileNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideFromUtf8(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = Utf8FromWide(found.cFileName);
    const std::string lower = Lower(name);
    for (const char* ending : {".ttf", ".ttc", ".otf", ".otc"})
      if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ending) == 0) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// FreeType reads a font file through stdio, opened by its UTF-8 path.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  const bool moved = fseeko64(file, off64_t(offset), SEEK_SET) == 0;
  if (count == 0) return moved ? 0 : 1;  // a seek alone: 0 for success
  return moved ? std::fread(buffer, 1, count, file) : 0;
}

void CloseStream(FT_Stream stream) {
  std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
  delete stream;
}

FT_Face OpenFaceByPath(FT_Library library, const std::string& path) {
  std::FILE* file = OpenUtf8File(path, "rb");
  if (!file) return nullptr;
  if (fseeko64(file, 0, SEEK_END) != 0) return std::fclose(file), nullptr;
  const off64_t size = ftello64(file);
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(size > 0 ? size : 0);
  stream->descriptor.pointer = file;
  stream->read = ReadStream;
  stream->close = CloseStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  // FreeType closes the stream itself, also when the face can't be opened.
  if (FT_Open_Face(library, &args, 0, &face) != 0) return nullptr;
  return face;
}

// What one font file offers: its characters as sorted ranges, and its own style.
struct TCoverage {
  std::vector<std::pair<char32_t, char32_t>> Ranges;
  bool Bold = false, Italic = false;

  bool Has(char32_t code) const {
    auto after = std::upper_bound(Ranges.begin(), Ranges.end(), code,
                                  [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
    return after != Ranges.begin() && code <= std::prev(after)->second;
  }
};

// Nothing for a file that is no font, has no outlines, draws in colour or has no Unicode map.
std::optional<TCoverage> ReadCoverage(FT_Library library, const std::string& path) {
  FT_Face face = OpenFaceByPath(library, path);
  if (!face) return std::nullopt;
  std::optional<TCoverage> coverage;
  if (FT_IS_SCALABLE(face) && !FT_HAS_COLOR(face) && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    coverage.emplace();
    coverage->Bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    coverage->Italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
      auto& ranges = coverage->Ranges;
      if (!ranges.empty() && ranges.back().second + 1 == code) {
        ranges.back().second = char32_t(code);
      } else {
        ranges.emplace_back(char32_t(code), char32_t(code));
      }
    }
  }
  FT_Done_Face(face);
  return coverage;
}

TFontBytes ReadWholeFile(const std::string& path) {
  std::FILE* file = OpenUtf8File(path, "rb");
  if (!file) return nullptr;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  std::uint8_t chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes->insert(bytes->end(), chunk, chunk + got);
  std::fclose(file);
  return bytes->empty() ? nullptr : bytes;
}

class TFontsFolder {
 public:
  TFontsFolder() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    const std::string folder = FontsFolder();
    if (folder.empty()) return;
    std::vector<std::string> names = FontFileNames(folder);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    for (const char* preferred : kSystemFallbackFiles)
      for (const std::string& name : names)
        if (Lower(name) == preferred) files_.push_back({folder + "\\" + name});
    for (const std::string& name : names)
      if (std::find(std::begin(kSystemFallbackFiles), std::end(kSystemFallbackFiles), Lower(name)) ==
          std::end(kSystemFallbackFiles))
        files_.push_back({folder + "\\" + name});
  }
  ~TFontsFolder() {
    if (library_) FT_Done_FreeType(library_);
  }

  TFontFace Find(bool bold, bool italic, char32_t code) {
    TFile* first = nullptr;
    for (TFile& file : files_) {
      if (!Usable(file)) continue;
      if (!first) first = &file;
      if (file.Coverage->Has(code)) return Face(file, bold, italic);
    }
    return first ? Face(*first, bold, italic) : TFontFace{};
  }

 private:
  struct TFile {
    std::string Path;
    bool Read = false;
    std::optional<TCoverage> Coverage;
    TFontBytes Bytes;
  };

  bool Usable(TFile& file) {
    if (!file.Read && library_) file.Coverage = ReadCoverage(library_, file.Path);
    file.Read = true;
    return file.Coverage.has_value();
  }

  TFontFace Face(TFile& file, bool bold, bool italic) {
    if (!file.Bytes) file.Bytes = ReadWholeFile(file.Path);
    if (!file.Bytes) return {};
    TFontFace face;
    face.File = file.Path;
    face.Bytes = file.Bytes;
    face.EmboldenNeeded = bold && !file.Coverage->Bold;
    face.SlantNeeded = italic && !file.Coverage->Italic;
    return face;
  }

  FT_Library library_ = nullptr;
  std::vector<TFile> files_;
};

}  // namespace

TFontFace FallbackFromFontsFolder(const std::string&, bool bold, bool italic, char32_t code) {
  static TFontsFolder folder;
  return folder.Find(bold, italic, code);
}

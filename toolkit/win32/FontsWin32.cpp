// Display fonts through GDI: files registered with AddFontResourceW, and GDI's own font mapping
// as the engine's matcher. GDI names no font file, so a matched face carries the font's bytes,
// read back with GetFontData.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "FontFallbackWin32.h"
#include "FontMatch.h"
#include "Fonts.h"
#include "UnicodeText.h"

namespace {

// Bumped by every change to the registered files. GDI remembers the face it mapped a LOGFONT to:
// a family asked for before its file was added keeps its substitute for the same LOGFONT. The
// count goes into the height asked for (any height gives the same font file), so every lookup
// after a change is a fresh one.
int fontGeneration = 0;

constexpr DWORD Tag(char a, char b, char c, char d) {
  return DWORD(std::uint8_t(a)) | DWORD(std::uint8_t(b)) << 8 | DWORD(std::uint8_t(c)) << 16 |
         DWORD(std::uint8_t(d)) << 24;
}
constexpr DWORD kWholeFile = 0;
const DWORD kCollection = Tag('t', 't', 'c', 'f');
const DWORD kOs2Table = Tag('O', 'S', '/', '2');

std::uint32_t ReadBig(const std::vector<std::uint8_t>& bytes, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

// One table of the selected face, or the whole file; empty when GDI has none (not TrueType).
std::vector<std::uint8_t> FontData(HDC dc, DWORD table) {
  const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<std::uint8_t> bytes(size);
  if (GetFontData(dc, table, 0, bytes.data(), size) != size) return {};
  return bytes;
}

// The selected face's position in its collection: the collection's offset table that matches the
// face's own (GetFontData of the face's "file" starts with its offset table).
int IndexInCollection(const std::vector<std::uint8_t>& collection, const std::vector<std::uint8_t>& face) {
  const size_t tableSize = 12 + 16 * size_t(ReadBig(face, 4, 2));
  const std::uint32_t count = ReadBig(collection, 8, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t offset = ReadBig(collection, 12 + 4 * size_t(i), 4);
    if (offset + tableSize <= collection.size() && face.size() >= tableSize &&
        std::equal(face.begin(), face.begin() + long(tableSize), collection.begin() + long(offset)))
      return int(i);
  }
  return 0;
}

TFontFace MatchWithGdi(const std::string& family, bool bold, bool italic) {
  TFontFace face;
  LOGFONTW request{};
  request.lfHeight = -(100 + fontGeneration % 1000);
  request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  request.lfItalic = italic;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // outlines are needed, not bitmaps
  request.lfQuality = ANTIALIASED_QUALITY;
  lstrcpynW(request.lfFaceName, WideFromUtf8(family).c_str(), LF_FACESIZE);

  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&request);
  if (!dc || !font) {
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    return face;
  }
  HGDIOBJ previous = SelectObject(dc, font);
  wchar_t faceName[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, faceName);

  std::vector<std::uint8_t> file = FontData(dc, kCollection);
  if (!file.empty()) {
    face.Index = IndexInCollection(file, FontData(dc, kWholeFile));
  } else {
    file = FontData(dc, kWholeFile);
  }
  // What the face itself is, not what GDI would synthesise: weight class and style bits.
  const std::vector<std::uint8_t> os2 = FontData(dc, kOs2Table);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  if (file.empty()) return face;

  face.File = Utf8FromWide(faceName);
  face.Bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file));
  const std::uint32_t weightClass = os2.size() >= 6 ? ReadBig(os2, 4, 2) : 400;
  const std::uint32_t selection = os2.size() >= 64 ? ReadBig(os2, 62, 2) : 0;
  const bool faceIsBold = weightClass >= 600 || (selection & 0x20);
  const bool faceIsSlanted = selection & (0x01 | 0x200);  // italic or oblique
  face.EmboldenNeeded = bold && !faceIsBold;
  face.SlantNeeded = italic && !faceIsSlanted;
  return face;
}

}  // namespace

int AddFontFile(const std::string& path) {
  const int faces = AddFontResourceW(WideFromUtf8(path).c_str());
  if (faces > 0) ++fontGeneration;
  return faces;
}

bool RemoveFontFile(const std::string& path) {
  const bool removed = RemoveFontResourceW(WideFromUtf8(path).c_str()) != 0;
  if (removed) ++fontGeneration;
  return removed;
}

// Top-level windows that hang do not hold us up: each gets a short time to answer.
void BroadcastFontChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 200, &result);
}

void InstallFontMatcher() {
  SetFontMatcher(MatchWithGdi);
  SetFontFallback(FallbackFromFontsFolder);
  SetFontProblemReporter(ReportDiagnostic);
}

// Prints how the clock shapes a title in its display font, one line per run from left to right,
// for comparing with HarfBuzz's own hb-shape:
//   FONT<TAB>DIRECTION<TAB>SCRIPT<TAB>FEATURES<TAB>START<TAB>LENGTH<TAB>[gid=cluster@x,y+advance|...]
// (FEATURES "-" for HarfBuzz's defaults).
// FONT is the face's file (on Windows the name of a face GDI handed over as bytes), START and
// LENGTH count characters of the title, clusters count from the run's start; positions are in
// font units. The title is read as UTF-8 from a file, so no command line has to carry it.
//
// Usage: shape_line TITLE-FILE [FONT-FILE]   (the font file is registered first, as the clock
//                                             registers JOKERMAN.TTF; the family is "Jokerman")
#include <hb.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "FontMatch.h"
#include "Fonts.h"
#include "GlyphCache.h"
#include "TextLayout.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: shape_line TITLE-FILE [FONT-FILE]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string title{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  InstallFontMatcher();
  if (argc > 2 && AddFontFile(argv[2]) == 0) {
    std::cerr << "not a font: " << argv[2] << "\n";
    return 1;
  }
  TGlyphCache cache;
  TGlyphSet* set = cache.Acquire("Jokerman", false, false, 0.1f);
  if (!set) {
    std::cerr << "no font\n";
    return 1;
  }
  const std::u32string line = DecodeUtf8(title);
  for (const TShapedRun& run : ShapeLine(line, *set, cache)) {
    char script[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(hb_script_t(run.Run.Script)), script);
    std::string glyphs;
    for (const TShapedGlyph& g : run.Glyphs) {
      glyphs += (glyphs.empty() ? "" : "|") + std::to_string(g.Index) + "=" + std::to_string(g.Cluster - run.Run.Start);
      if (g.XOffset || g.YOffset) glyphs += "@" + std::to_string(g.XOffset) + "," + std::to_string(g.YOffset);
      glyphs += "+" + std::to_string(g.XAdvance);
    }
    const std::string features = ShapingFeatures(run.Run.Script);
    std::printf("%s\t%s\t%s\t%s\t%zu\t%zu\t[%s]\n", run.Set->Key().Face.File.c_str(), run.Run.RightToLeft() ? "rtl" : "ltr",
                script, features.empty() ? "-" : features.c_str(), run.Run.Start, run.Run.Length, glyphs.c_str());
  }
  for (const std::string& error : cache.Errors()) std::fprintf(stderr, "%s\n", error.c_str());
  return 0;
}

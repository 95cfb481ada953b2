// Extruded 3D lettering.
//
// Layout in the object's own frame: the front face lies in z = 0 facing +Z, the back at
// z = -Extrusion. With TextHeight non-zero, X and Y are scaled by TextHeight / top so that the
// tallest glyph reaches TextHeight above the baseline; Adjust shifts the lettering (in glyph
// units, scaled with it). The text is UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "SceneObject.h"
#include "TextLayout.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // set of TFontStyle bits

struct TGLFont {
  std::string Name = "Arial";
  TFontStyles Style = 0;
};

enum THAlignment { haLeft, haCenter, haRight };
enum TVAlignment { vaTop, vaCenter, vaBottom, vaBaseLine };

struct TGLTextAdjust {
  THAlignment Horz = haLeft;
  TVAlignment Vert = vaBaseLine;
};

class TGLSpaceText : public TGLSceneObject {
 public:
  using TGLSceneObject::TGLSceneObject;
  const char* ClassName() const override { return "TGLSpaceText"; }

  std::string Text;
  TGLFont Font;
  float Extrusion = 0;   // depth; never negative
  float TextHeight = 0;  // 0: glyph units as they are
  TGLTextAdjust Adjust;

  void BuildAndRender(TRenderContext& rc) override;

 private:
  bool LayoutIsCurrent(const TGlyphCache& cache) const;
  void RememberLayoutInputs(const TGlyphCache& cache);

  // The layout drawn, and what it was made from: it is made again only when one of these changes.
  TTextLayout layout_;
  bool hasLayout_ = false;
  std::uint64_t layoutCache_ = 0;
  std::string layoutText_, layoutFontName_;
  TFontStyles layoutStyle_ = 0;
  float layoutExtrusion_ = 0, layoutTextHeight_ = 0;
  TGLTextAdjust layoutAdjust_;
};

/*
 * Draws lettering from a stored layout and the glyph cache's display lists. Each draw compares the
 * current settings and the cache's serial with those behind the layout, and lays the text out
 * again on a difference. The inputs are recorded right after that, so later draws can reuse the
 * result.
 */
#include "SpaceText.h"

#include <GL/gl.h>

#include "GlyphCache.h"
#include "RenderContext.h"

bool TGLSpaceText::LayoutIsCurrent(const TGlyphCache& cache) const {
  return hasLayout_ && layoutCache_ == cache.Serial() && layoutText_ == Text && layoutFontName_ == Font.Name &&
         layoutStyle_ == Font.Style && layoutExtrusion_ == Extrusion && layoutTextHeight_ == TextHeight &&
         layoutAdjust_.Horz == Adjust.Horz && layoutAdjust_.Vert == Adjust.Vert;
}

void TGLSpaceText::RememberLayoutInputs(const TGlyphCache& cache) {
  hasLayout_ = true;
  layoutCache_ = cache.Serial();
  layoutText_ = Text;
  layoutFontName_ = Font.Name;
  layoutStyle_ = Font.Style;
  layoutExtrusion_ = Extrusion;
  layoutTextHeight_ = TextHeight;
  layoutAdjust_ = Adjust;
}

void TGLSpaceText::BuildAndRender(TRenderContext& rc) {
  if (!rc.glyphs) return;
  TGlyphCache& cache = *rc.glyphs;
  if (!LayoutIsCurrent(cache)) {
    layout_ = LayoutSpaceText(*this, cache);
    RememberLayoutInputs(cache);
  }
  if (!layout_.HasInk) return;

  // X and Y are scaled apart from Z, so normals need renormalising.
  const bool normalizeWasOn = glIsEnabled(GL_NORMALIZE);
  if (!normalizeWasOn) glEnable(GL_NORMALIZE);
  glPushMatrix();
  // Scaling first means the shift is scaled too: Scale 2 and ShiftX 3 move the text by 6.
  glScalef(layout_.Scale, layout_.Scale, 1);
  glTranslatef(layout_.ShiftX, layout_.ShiftY, 0);
  float penX = 0, penY = 0;
  for (const TGlyphPlacement& placement : layout_.Glyphs) {
    const unsigned list = cache.GlyphList(*placement.Glyph);
    // The pen stays put here, so the next offset counts from the last glyph drawn.
    if (list == 0) continue;
    glTranslatef(placement.X - penX, placement.Y - penY, 0);
    penX = placement.X;
    penY = placement.Y;
    glCallList(list);
  }
  glPopMatrix();
  if (!normalizeWasOn) glDisable(GL_NORMALIZE);
}

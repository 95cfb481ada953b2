/*
 * Turns a frame rate into a short text and paints a text as filled squares in immediate-mode
 * OpenGL, so no texture or system font is involved. DrawFpsOverlay looks up a pattern for each
 * character and emits one quad per lit cell, over a translucent box in the lower-left corner. It
 * draws on top of what the framebuffer already holds, so it has to run after the scene. Nothing is
 * kept between calls.
 */
#include "FpsOverlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

struct TBlockGlyph {
  char Character;
  const char* Rows[kGlyphHeight];  // top row first; '#' is a lit cell
};

// The drawing loop indexes kGlyphWidth characters in each row without looking for the string's
// end, so a new glyph needs seven rows of five characters.
constexpr TBlockGlyph kGlyphs[] = {
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
};

const TBlockGlyph* GlyphOf(char c) {
  for (const TBlockGlyph& glyph : kGlyphs)
    if (glyph.Character == c) return &glyph;
  return nullptr;  // a blank
}

}  // namespace

std::string FpsText(double framesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %.1f", framesPerSecond);
  return text;
}

void DrawFpsOverlay(const std::string& text, int width, int height) {
  if (width <= 0 || height <= 0 || text.empty()) return;
  // A cell of 1 pixel up to 360 rows, 3 pixels on a 1080-row screen.
  const int cell = std::max(1, height / 360);
  // The spare column in advance separates the letters. For 1080 rows the cell is 3, advance 18 and
  // margin 12, so the nine characters of "FPS: 29.8" get a box of 189 by 45 pixels. The extra cell
  // in boxWidth matches the one x starts with, which leaves 15 pixels free on both sides.
  const int advance = (kGlyphWidth + 1) * cell, margin = 4 * cell;
  const int boxWidth = int(text.size()) * advance + cell + 2 * margin;
  const int boxHeight = kGlyphHeight * cell + 2 * margin;

  // This saves the enables, blending, viewport, colour and matrix mode, but not the matrices,
  // which therefore get their own pushes.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit becomes one pixel with y growing upwards, so the vertices below are plain pixel
  // positions.
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glBegin(GL_QUADS);
  glColor4f(0, 0, 0, 0.6f);  // the box, so that the figure reads on the bright sky too
  glVertex2i(0, 0), glVertex2i(boxWidth, 0), glVertex2i(boxWidth, boxHeight), glVertex2i(0, boxHeight);
  glColor4f(1, 1, 1, 1);
  int x = margin + cell;
  for (char c : text) {
    if (const TBlockGlyph* glyph = GlyphOf(c)) {
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column) {
          if (glyph->Rows[row][column] != '#') continue;
          // Rows are stored top first while y grows upwards, hence the flip: with a cell of 3 and
          // a margin of 12, row 0 starts at y 30 and row 6 at 12.
          const int left = x + column * cell, bottom = margin + (kGlyphHeight - 1 - row) * cell;
          glVertex2i(left, bottom), glVertex2i(left + cell, bottom);
          glVertex2i(left + cell, bottom + cell), glVertex2i(left, bottom + cell);
        }
    }
    // Characters without a glyph advance too, which is how a space gets its width.
    x += advance;
  }
  glEnd();

  // The pops mirror the pushes: the modelview stack is still selected here, then the projection's.
  // glPopAttrib comes last because it also brings back the caller's matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

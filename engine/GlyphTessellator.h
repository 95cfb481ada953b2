// Turning a glyph's flattened outline into a solid: front face, back face and side walls.
#pragma once

#include "Glyph.h"

// Fills the glyph's Front, Back and Sides meshes from its Contours (nonzero winding, whatever
// the font's contour orientation). With extrusion 0 only the front face is made. Returns false
// when the outline can't be tessellated; the meshes are then left empty.
bool TessellateGlyph(TGlyph& glyph, double extrusion);

// Winding number of the contours around a point (nonzero: the point is filled).
int WindingNumber(const std::vector<TContour>& contours, TPoint2d point);

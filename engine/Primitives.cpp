// Geometry of the box and the cylinder, compiled once into display lists.
#include <GL/gl.h>

#include <cmath>

#include "RenderContext.h"
#include "SceneObjects.h"

namespace {

void EmitBox(float w, float h, float d) {
  const float x = w / 2, y = h / 2, z = d / 2;
  glBegin(GL_QUADS);
  // Each face counter-clockwise seen from outside.
  glNormal3f(0, 0, 1);
  glVertex3f(-x, -y, z); glVertex3f(x, -y, z); glVertex3f(x, y, z); glVertex3f(-x, y, z);
  glNormal3f(0, 0, -1);
  glVertex3f(x, -y, -z); glVertex3f(-x, -y, -z); glVertex3f(-x, y, -z); glVertex3f(x, y, -z);
  glNormal3f(1, 0, 0);
  glVertex3f(x, -y, z); glVertex3f(x, -y, -z); glVertex3f(x, y, -z); glVertex3f(x, y, z);
  glNormal3f(-1, 0, 0);
  glVertex3f(-x, -y, -z); glVertex3f(-x, -y, z); glVertex3f(-x, y, z); glVertex3f(-x, y, -z);
  glNormal3f(0, 1, 0);
  glVertex3f(-x, y, z); glVertex3f(x, y, z); glVertex3f(x, y, -z); glVertex3f(-x, y, -z);
  glNormal3f(0, -1, 0);
  glVertex3f(-x, -y, -z); glVertex3f(x, -y, -z); glVertex3f(x, -y, z); glVertex3f(-x, -y, z);
  glEnd();
}

// Side from y = -height/2 (bottom radius) to +height/2 (top radius), then both end disks.
void EmitCylinder(float bottomRadius, float topRadius, float height, int slices, int stacks) {
  const double half = height / 2.0;
  // Smooth normals of a cone: tilted by the slope of the side.
  const double slope = height != 0 ? (bottomRadius - topRadius) / double(height) : 0;
  const double normalScale = 1.0 / std::sqrt(1 + slope * slope);
  auto angleOf = [slices](int i) { return 2 * 3.14159265358979323846 * i / slices; };
  for (int stack = 0; stack < stacks; ++stack) {
    const double y0 = -half + height * double(stack) / stacks;
    const double y1 = -half + height * double(stack + 1) / stacks;
    const double r0 = bottomRadius + (topRadius - bottomRadius) * double(stack) / stacks;
    const double r1 = bottomRadius + (topRadius - bottomRadius) * double(stack + 1) / stacks;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= slices; ++i) {
      // Going clockwise seen from +Y keeps each quad counter-clockwise seen from outside.
      const double a = -angleOf(i);
      const double c = std::cos(a), s = std::sin(a);
      glNormal3d(c * normalScale, slope * normalScale, s * normalScale);
      glVertex3d(r1 * c, y1, r1 * s);
      glVertex3d(r0 * c, y0, r0 * s);
    }
    glEnd();
  }
  glBegin(GL_TRIANGLE_FAN);  // top disk, facing +Y
  glNormal3f(0, 1, 0);
  glVertex3d(0, half, 0);
  for (int i = 0; i <= slices; ++i) {
    const double a = -angleOf(i);
    glVertex3d(topRadius * std::cos(a), half, topRadius * std::sin(a));
  }
  glEnd();
  glBegin(GL_TRIANGLE_FAN);  // bottom disk, facing -Y
  glNormal3f(0, -1, 0);
  glVertex3d(0, -half, 0);
  for (int i = 0; i <= slices; ++i) {
    const double a = angleOf(i);
    glVertex3d(bottomRadius * std::cos(a), -half, bottomRadius * std::sin(a));
  }
  glEnd();
}

}  // namespace

// The lists live as long as the GL context; deleting them here could reach a context that is gone.
TGLCube::~TGLCube() = default;
TGLCylinder::~TGLCylinder() = default;

void TGLCube::BuildAndRender(TRenderContext&) {
  if (displayList_ == 0 || !(builtSize_ == CubeSize)) {
    if (displayList_ == 0) displayList_ = glGenLists(1);
    glNewList(displayList_, GL_COMPILE);
    EmitBox(CubeSize.X, CubeSize.Y, CubeSize.Z);
    glEndList();
    builtSize_ = CubeSize;
  }
  glCallList(displayList_);
}

void TGLCylinder::BuildAndRender(TRenderContext&) {
  if (displayList_ == 0) {
    displayList_ = glGenLists(1);
    glNewList(displayList_, GL_COMPILE);
    EmitCylinder(BottomRadius, TopRadius, Height, Slices < 3 ? 3 : Slices, Stacks < 1 ? 1 : Stacks);
    glEndList();
  }
  glCallList(displayList_);
}

// The scene container, the viewer's frame and the cadencer's step.
#include "Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "GlyphCache.h"
#include "RenderContext.h"
#include "SkyDome.h"

// Draws a scene tree into the current GL context and advances it in time. For each view, the
// viewer clears that part of the window, sets the projection and the camera matrix, then walks the
// tree three times: sky domes first, lights next, ordinary objects last. The lights need the view
// matrix already loaded and must be set before the objects they light. The cadencer is independent
// of drawing: each step measures the time since the previous one and hands it to the objects, then
// to its own event.
TGLScene::TGLScene() = default;
TGLScene::~TGLScene() = default;

TGLBaseSceneObject* TGLScene::FindSceneObject(const std::string& name) const {
  return Objects.FindChild(name);
}

// ---- Viewer ---------------------------------------------------------------------------------

namespace {

void SetColor(GLenum light, GLenum what, const TColorVector& c) {
  const GLfloat v[4] = {c.R, c.G, c.B, c.A};
  glLightfv(light, what, v);
}

// The rotation part of an object's world transform, without its position.
void MultRotationOnly(const TMatrix4d& m) {
  TMatrix4d r = m;
  // Column 3 holds the translation; a scale in the matrix is left in.
  r.At(0, 3) = r.At(1, 3) = r.At(2, 3) = 0;
  glMultMatrixd(r.M.data());
}

// Searches the whole tree, so a dome may sit under any parent, but an invisible object hides the
// domes beneath it. DrawObject skips domes, so they are drawn only in this pass.
void DrawSkyDomes(const TGLBaseSceneObject& parent, TRenderContext& rc) {
  for (int i = 0; i < parent.Count(); ++i) {
    TGLBaseSceneObject* child = parent.Child(i);
    if (!child->Visible) continue;
    if (auto* dome = dynamic_cast<TGLEarthSkyDome*>(child)) {
      // Centred on the camera, so no camera move ever brings the sky closer.
      glPushMatrix();
      glTranslated(rc.cameraPosition.X, rc.cameraPosition.Y, rc.cameraPosition.Z);
      MultRotationOnly(dome->AbsoluteMatrix());
      dome->RenderDome(rc);
      glPopMatrix();
    }
    DrawSkyDomes(*child, rc);
  }
}

// next counts the GL lights used so far across the whole recursion, so lights take numbers in tree
// order and those after the eighth are ignored. A light that is not shining takes no number, yet
// its children are still searched.
void SetUpLights(const TGLBaseSceneObject& parent, int& next) {
  for (int i = 0; i < parent.Count() && next < 8; ++i) {
    TGLBaseSceneObject* child = parent.Child(i);
    if (!child->Visible) continue;
    if (auto* light = dynamic_cast<TGLLightSource*>(child); light && light->Shining) {
      const GLenum id = GLenum(GL_LIGHT0 + next++);
      const TVector3d p = light->AbsolutePosition();
      // A fourth component of 1 makes the light positional; with 0 GL would treat it as
      // directional and not attenuate it.
      const GLfloat position[4] = {GLfloat(p.X), GLfloat(p.Y), GLfloat(p.Z), 1};
      glLightfv(id, GL_POSITION, position);  // taken through the current (view) matrix
      SetColor(id, GL_AMBIENT, light->Ambient);
      SetColor(id, GL_DIFFUSE, light->Diffuse);
      SetColor(id, GL_SPECULAR, light->Specular);
      glLightf(id, GL_CONSTANT_ATTENUATION, light->ConstAttenuation);
      glLightf(id, GL_LINEAR_ATTENUATION, light->LinearAttenuation);
      glLightf(id, GL_QUADRATIC_ATTENUATION, light->QuadraticAttenuation);
      glLightf(id, GL_SPOT_CUTOFF, light->SpotCutOff);
      const GLfloat spot[3] = {light->SpotDirection.X, light->SpotDirection.Y, light->SpotDirection.Z};
      // Taken through the view matrix alone, so the direction counts in world axes and the light's
      // own rotation does not turn it.
      glLightfv(id, GL_SPOT_DIRECTION, spot);
      glEnable(id);
    }
    SetUpLights(*child, next);
  }
}

// The GL matrix stack carries the parents' transforms: each call multiplies in just the local
// matrix and draws the children before popping it. An object skipped here takes its whole subtree
// with it.
void DrawObject(TGLBaseSceneObject& object, TRenderContext& rc) {
  if (!object.Visible || dynamic_cast<TGLEarthSkyDome*>(&object)) return;
  glPushMatrix();
  const TMatrix4d local = object.LocalMatrix();
  glMultMatrixd(local.M.data());
  if (object.HasMaterial()) {
    // The cast relies on HasMaterial being true only for objects derived from TGLSceneObject.
    const TGLMaterial& material = static_cast<TGLSceneObject&>(object).Material;
    if (material.MaterialLibrary) material.MaterialLibrary->Apply(material.LibMaterialName);
    else ApplyDefaultMaterial();
    object.BuildAndRender(rc);
    // Undone before the children are drawn, so each child starts without its parent's material.
    if (material.MaterialLibrary) material.MaterialLibrary->UnApply(material.LibMaterialName);
  } else {
    object.BuildAndRender(rc);
  }
  for (int i = 0; i < object.Count(); ++i) DrawObject(*object.Child(i), rc);
  glPopMatrix();
}

// The camera's frustum for the view's picture, widened or narrowed at the same scale to the
// view's edges: the picture's part of the view shows what a window of the picture's size would.
TGLCamera::TFrustum ViewFrustum(const TGLCamera& camera, const TSceneView& view) {
  if (view.PictureWidth <= 0 || view.PictureHeight <= 0)
    return camera.Frustum(view.Width, view.Height, view.FocalLength);
  TGLCamera::TFrustum f = camera.Frustum(view.PictureWidth, view.PictureHeight, view.FocalLength);
  // Near-plane units per pixel, used for both axes. Say the picture is 800 wide at 200, the view
  // 1200 wide at 0, and the frustum runs from -1 to 1: perPixel is 0.0025, left becomes -1 - 200 *
  // 0.0025 = -1.5 and right -1 + 1000 * 0.0025 = 1.5.
  const double perPixel = (f.right - f.left) / view.PictureWidth;
  // Kept because f.left and f.top are overwritten before the opposite edges are worked out from
  // them.
  const double pictureLeft = f.left, pictureTop = f.top;
  f.left = pictureLeft + (view.Left - view.PictureLeft) * perPixel;
  f.right = pictureLeft + (view.Left + view.Width - view.PictureLeft) * perPixel;
  f.top = pictureTop - (view.Top - view.PictureTop) * perPixel;  // rows go down, the frustum's y up
  f.bottom = pictureTop - (view.Top + view.Height - view.PictureTop) * perPixel;
  return f;
}

}  // namespace

TGLSceneViewer::TGLSceneViewer() : glyphs_(std::make_unique<TGlyphCache>()) {}
TGLSceneViewer::~TGLSceneViewer() = default;

void TGLSceneViewer::ReleaseGLResources() {
  glyphs_->Release();
  if (MaterialLibrary) MaterialLibrary->ReleaseGLResources();
}

void TGLSceneViewer::Render(int width, int height, const std::vector<TSceneView>& views) {
  if (width <= 0 || height <= 0 || !Scene || !Camera) return;
  if (views.empty()) {
    RenderView(height, TSceneView{0, 0, width, height, Camera->FocalLength()});
    return;
  }
  // What no view covers (between monitors of different sizes) is cleared once; each view then
  // clears and draws only its own part.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(BackgroundColor.R, BackgroundColor.G, BackgroundColor.B, BackgroundColor.A);
  // glClear leaves the depth buffer alone while the depth mask is off, so the mask must be on
  // first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // glClear ignores the viewport and heeds the scissor box; without this test each view's clear
  // would wipe the views drawn before it.
  glEnable(GL_SCISSOR_TEST);
  for (const TSceneView& view : views) RenderView(height, view);
  glDisable(GL_SCISSOR_TEST);
}

// Relies on Render having checked Scene and Camera. In a window 1000 high, a view at Top 100 with
// height 600 gets the GL row 1000 - 100 - 600 = 300 as its bottom.
void TGLSceneViewer::RenderView(int windowHeight, const TSceneView& view) {
  if (view.Width <= 0 || view.Height <= 0) return;
  // GL counts rows from the bottom.
  const int bottom = windowHeight - view.Top - view.Height;
  glViewport(view.Left, bottom, view.Width, view.Height);
  glScissor(view.Left, bottom, view.Width, view.Height);
  glClearColor(BackgroundColor.R, BackgroundColor.G, BackgroundColor.B, BackgroundColor.A);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const TGLCamera::TFrustum f = ViewFrustum(*Camera, view);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(f.left, f.right, f.bottom, f.top, f.zNear, f.zFar);

  TRenderContext rc;
  rc.glyphs = glyphs_.get();
  rc.camera = Camera;
  rc.cameraPosition = Camera->AbsolutePosition();
  rc.zNear = f.zNear;
  rc.zFar = f.zFar;

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TMatrix4d cameraParent =
      Camera->Parent() ? Camera->Parent()->AbsoluteMatrix() : TMatrix4d::Identity();
  // Up and Direction are given in the space of the camera's parent, so the parent's matrix brings
  // them into the world.
  const TVector3d up = cameraParent.TransformVector(TVector3d(Camera->Up));
  const TVector3d eye = rc.cameraPosition;
  // gluLookAt wants a point, not a direction: either the target's position, in which case
  // Direction is ignored, or the point one Direction ahead of the eye.
  const TVector3d target = Camera->TargetObject
                               ? Camera->TargetObject->AbsolutePosition()
                               : eye + cameraParent.TransformVector(TVector3d(Camera->Direction));
  gluLookAt(eye.X, eye.Y, eye.Z, target.X, target.Y, target.Z, up.X, up.Y, up.Z);

  glShadeModel(GL_SMOOTH);
  glFrontFace(GL_CCW);
  glDisable(GL_FOG);
  DrawSkyDomes(Scene->Objects, rc);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_LIGHTING);
  // Scaled objects scale their normals too, which would falsify the lighting; GL brings them back
  // to unit length.
  glEnable(GL_NORMALIZE);
  const GLfloat ambient[4] = {AmbientColor.R, AmbientColor.G, AmbientColor.B, AmbientColor.A};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  // A light enabled for an earlier view or frame would otherwise shine on after being hidden or
  // switched off.
  for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
  int lightCount = 0;
  SetUpLights(Scene->Objects, lightCount);

  for (int i = 0; i < Scene->Objects.Count(); ++i) DrawObject(*Scene->Objects.Child(i), rc);
}

// ---- Cadencer -------------------------------------------------------------------------------

TGLCadencer::TGLCadencer(TClock clock) : clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
  }
  // Scene time counts from here, so the clock's own zero point does not matter.
  startTime_ = clock_();
}

double TGLCadencer::Now() const { return clock_() - startTime_; }

// While disabled, scene time stands still but the clock runs on: stopped at 2 s and enabled again
// at 5 s, the next step gets a delta of 3 s.
double TGLCadencer::Progress() {
  if (!Enabled) return currentTime_;
  const double newTime = Now();
  const double deltaTime = newTime - currentTime_;
  // Stored before the handlers run, so CurrentTime already gives the new time inside them and a
  // step that throws is not counted again.
  currentTime_ = newTime;
  try {
    if (deltaTime != 0 && Scene) Scene->Objects.DoProgress(deltaTime, newTime);
    if (OnProgress) OnProgress(this, deltaTime, newTime);
  } catch (...) {
    Enabled = false;  // the scene freezes; the window stays
    throw;
  }
  return newTime;
}

// The scene, its viewer and its cadencer: the components that a window's stored description
// holds, and the loader that reads that description.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MaterialLibrary.h"
#include "SceneObjects.h"

class TGlyphCache;

class TGLScene {
 public:
  TGLScene();
  ~TGLScene();
  std::string Name = "GLScene1";
  // The scene root; its children are the top-level objects in drawing order.
  TGLBaseSceneObject Objects{"SceneRoot"};
  // nullptr when no object has that name.
  TGLBaseSceneObject* FindSceneObject(const std::string& name) const;
};

// A part of the window that shows the whole scene, taken with a focal length of its own: a window
// over several monitors shows the scene once on each. Left and Top count from the window's
// top-left corner.
struct TSceneView {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  float FocalLength = 50;
  // Where the scene is centred, as a window of that size would show it (FocalLength is then
  // its width's), when that is not the whole view; the scene goes on beyond it to the view's
  // edges. A zero width or height: the whole view.
  int PictureLeft = 0, PictureTop = 0, PictureWidth = 0, PictureHeight = 0;
};

// Renders a scene through a camera into the current GL context.
class TGLSceneViewer {
 public:
  TGLSceneViewer();
  ~TGLSceneViewer();
  TGLSceneViewer(const TGLSceneViewer&) = delete;
  TGLSceneViewer& operator=(const TGLSceneViewer&) = delete;

  std::string Name = "GLSceneViewer1";
  TGLScene* Scene = nullptr;
  TGLCamera* Camera = nullptr;
  TGLMaterialLibrary* MaterialLibrary = nullptr;  // materials that scene objects name
  TColorVector BackgroundColor{0, 0, 0, 1};
  TColorVector AmbientColor{0.2f, 0.2f, 0.2f, 1};  // the scene's ambient light
  bool Visible = false;

  // Draws one frame into a width x height window: the whole window with the camera's focal
  // length, or, given views, each view. A window or view of zero width or height draws nothing.
  void Render(int width, int height, const std::vector<TSceneView>& views = {});
  // Releases GL objects while the context is still current (call before the context goes away).
  void ReleaseGLResources();

 private:
  void RenderView(int windowHeight, const TSceneView& view);

  std::unique_ptr<TGlyphCache> glyphs_;
};

// Steps the scene: time since creation, progress events of every object, then its own event.
class TGLCadencer {
 public:
  using TClock = std::function<double()>;  // seconds, monotonic
  // Without a clock, the steady clock of the C++ library is used.
  explicit TGLCadencer(TClock clock = {});

  std::string Name = "GLCadencer1";
  TGLScene* Scene = nullptr;
  // (sender = the cadencer, seconds since the previous step, scene time)
  std::function<void(TGLCadencer* sender, double deltaTime, double newTime)> OnProgress;

  // One step. Returns the scene time of this step. An error raised by a progress handler stops
  // the cadencer (Enabled becomes false) and is passed on to the caller.
  double Progress();
  bool Enabled = true;
  double CurrentTime() const { return currentTime_; }
  // Seconds since the cadencer was created, from its clock.
  double Now() const;

 private:
  TClock clock_;
  double startTime_ = 0;
  double currentTime_ = 0;
};

// Everything one stored scene description holds.
struct TSceneComponents {
  TGLScene Scene;
  TGLMaterialLibrary MaterialLibrary;
  TGLSceneViewer Viewer;
};

// Reads a stored description into empty components. Stored vectors are taken as they stand and
// stored angles are only recorded. Returns false with a message that names the line at fault in
// *error (may be nullptr).
bool LoadSceneDescription(std::string_view text, TSceneComponents& into, std::string* error);

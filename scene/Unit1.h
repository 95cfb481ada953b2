// The clock window: the main form with its 3D view, the preview picture and the screensaver
// host; in run mode it completes the stored clock scene, animates it and lets the mouse move the
// camera.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Forms.h"
#include "Scene.h"
#include "ScreenSaver.h"
#include "SkyDome.h"
#include "SpaceText.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  // Controls and components, in the order of the window's description.
  TImage* ImageConfig = nullptr;
  TGLViewControl* GLSceneViewer1 = nullptr;
  TScreenSaver* ScreenSaver1 = nullptr;

  // The stored scene: GLScene1, GLMaterialLibrary1 and the viewer's settings.
  TSceneComponents Scene;
  TGLCadencer GLCadencer1;

  // Scene objects by their stored names.
  TGLEarthSkyDome* SKY = nullptr;
  TGLDummyCube* Space = nullptr;
  TGLDummyCube* Clock = nullptr;
  TGLSpaceText* Text1 = nullptr;
  TGLDummyCube* Menu = nullptr;
  TGLDummyCube* StartPosss = nullptr;
  TGLDummyCube* ss = nullptr;
  TGLDummyCube* StartPosmm = nullptr;
  TGLDummyCube* mm = nullptr;
  TGLDummyCube* StartPoshh = nullptr;
  TGLDummyCube* hh = nullptr;
  TGLCamera* Camera = nullptr;
  TGLMaterialLibrary& GLMaterialLibrary1 = Scene.MaterialLibrary;
  // Over several monitors, the scene once on each (once on mirrored ones), centred on its
  // picture with the focal length of that picture's width; empty: the whole view with the
  // camera's.
  std::vector<TSceneView> MonitorViews;

  // Event handlers.
  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  // The clock's start-up, which FormCreate runs with the mode letter "S": viewer shown, title
  // (the stored one unless one is given; either held to kMaxTitleLength), display font, hand
  // start angles, numerals.
  void StartClock(const std::optional<std::string>& title = std::nullopt);
  void AddNumeral(int x, int y, const std::string& text, float angle);
  void GLCadencer1Progress(TObject* sender, double deltaTime, double newTime);
  void NumeralProgress(TGLBaseSceneObject* sender, double deltaTime, double newTime);
  void GLSceneViewer1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void GLSceneViewer1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, int mouseX, int mouseY, bool& handled);
  void FormResize(TObject* sender);
  void ScreenSaver1PropertiesRequested(TObject* sender);

  // One pass of the application's idle loop: a cadencer step, then a new frame when the view is
  // on screen.
  void Idle(TObject* sender, bool& done);

 private:
  std::string FontFilePath() const;
  int lastMouseX_ = 0, lastMouseY_ = 0;  // the last pointer position over the view
};

extern TForm1* Form1;

// The font file registered while the clock runs, beside the program.
inline constexpr const char* kDisplayFontFile = "JOKERMAN.TTF";
inline constexpr const char* kDisplayFontFamily = "Jokerman";

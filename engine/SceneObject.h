// The scene graph's base object: transform, hierarchy, recorded angles and progress events.
//
// Orientation is kept as Direction (local +Z) and Up (local +Y); local +X is Up x Direction.
// Setting PitchAngle, TurnAngle or RollAngle turns the object by the difference from the recorded
// value about its current axis (right-hand rule); a scene being loaded only records the angles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VectorGeometry.h"

class TGLBaseSceneObject;
struct TRenderContext;

// Progress event: (sender, seconds since the previous step, scene time in seconds).
using TGLProgressEvent = std::function<void(TGLBaseSceneObject* sender, double deltaTime, double newTime)>;

class TGLBaseSceneObject {
 public:
  explicit TGLBaseSceneObject(std::string name = {});
  virtual ~TGLBaseSceneObject();
  TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
  TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The class name as the scene description writes it ("TGLCube", ...).
  virtual const char* ClassName() const { return "TGLBaseSceneObject"; }

  // Transform, in the parent's frame. Direction and Up are used as they stand.
  TVector3f Position{0, 0, 0};
  TVector3f Direction{0, 0, 1};
  TVector3f Up{0, 1, 0};
  TVector3f Scale{1, 1, 1};
  bool Visible = true;
  float TagFloat = 0;  // free for the program; no effect on drawing
  TGLProgressEvent OnProgress;

  // Recorded angles in degrees, normalised into -180..180.
  float PitchAngle() const { return pitchAngle_; }
  float TurnAngle() const { return turnAngle_; }
  float RollAngle() const { return rollAngle_; }
  // Relative turns: about Direction x Up (pitch), Up (turn) and Direction (roll).
  void SetPitchAngle(float value);
  void SetTurnAngle(float value);
  void SetRollAngle(float value);
  // Loading only records an angle; nothing turns.
  void RecordPitchAngle(float value) { pitchAngle_ = NormalizeDegAngle(value); }
  void RecordTurnAngle(float value) { turnAngle_ = NormalizeDegAngle(value); }
  void RecordRollAngle(float value) { rollAngle_ = NormalizeDegAngle(value); }

  // Hierarchy. Children are drawn in order, after their parent's transform.
  TGLBaseSceneObject* Parent() const { return parent_; }
  int Count() const { return int(children_.size()); }
  TGLBaseSceneObject* Child(int index) const { return children_[size_t(index)].get(); }
  // Appends a child and returns it; the parent owns it.
  TGLBaseSceneObject* AddChild(std::unique_ptr<TGLBaseSceneObject> child);
  template <class T>
  T* AddNewChild() {
    return static_cast<T*>(AddChild(std::make_unique<T>()));
  }
  // Depth-first search among the descendants (not this object itself).
  TGLBaseSceneObject* FindChild(const std::string& name) const;

  // Local-to-parent and local-to-world transforms.
  TMatrix4d LocalMatrix() const;
  TMatrix4d AbsoluteMatrix() const;
  TVector3d AbsolutePosition() const;

  // Progress for one cadencer step: children first, the last child first, then this object.
  void DoProgress(double deltaTime, double newTime);

  // Draws this object's own geometry in its local frame (the renderer has set the transform and
  // the material). Groups, lights and cameras draw nothing.
  virtual void BuildAndRender(TRenderContext&) {}
  // Whether the renderer applies a material around BuildAndRender.
  virtual bool HasMaterial() const { return false; }

 private:
  void TurnAbout(const TVector3d& axis, double degrees);

  std::string name_;
  TGLBaseSceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TGLBaseSceneObject>> children_;
  float pitchAngle_ = 0, turnAngle_ = 0, rollAngle_ = 0;
};

// The material reference an object draws with: a library and an entry name.
class TGLMaterialLibrary;
struct TGLMaterial {
  TGLMaterialLibrary* MaterialLibrary = nullptr;
  std::string LibMaterialName;
};

// An object that draws geometry with a material.
class TGLSceneObject : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  TGLMaterial Material;
  bool HasMaterial() const override { return true; }
};

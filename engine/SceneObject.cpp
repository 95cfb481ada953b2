/*
 * Turns a scene object's two orientation vectors in place and builds matrices from them on demand.
 * World transforms recurse up through the parents with nothing cached, so a changed Position or
 * Direction shows at the next call. Progress runs the other way, down through the children.
 */
#include "SceneObject.h"

TGLBaseSceneObject::TGLBaseSceneObject(std::string name) : name_(std::move(name)) {}
TGLBaseSceneObject::~TGLBaseSceneObject() = default;

void TGLBaseSceneObject::SetPitchAngle(float value) {
  if (value == pitchAngle_) return;
  // Direction x Up is the object's -X axis.
  TurnAbout(Cross(TVector3d(Direction), TVector3d(Up)), double(value) - double(pitchAngle_));
  // The turn uses the raw value but the record is wrapped: from 170, setting 190 turns by 20 and
  // records -170.
  pitchAngle_ = NormalizeDegAngle(value);
}

void TGLBaseSceneObject::SetTurnAngle(float value) {
  if (value == turnAngle_) return;
  TurnAbout(TVector3d(Up), double(value) - double(turnAngle_));
  turnAngle_ = NormalizeDegAngle(value);
}

void TGLBaseSceneObject::SetRollAngle(float value) {
  if (value == rollAngle_) return;
  TurnAbout(TVector3d(Direction), double(value) - double(rollAngle_));
  rollAngle_ = NormalizeDegAngle(value);
}

void TGLBaseSceneObject::TurnAbout(const TVector3d& axis, double degrees) {
  // Turning both vectors about one axis by one angle keeps the angle between them; normalising
  // again stops rounding from building up in their lengths.
  const TVector3d unitAxis = Normalized(axis);
  const double angle = DegToRad(degrees);
  Direction = Normalized(RotateAround(TVector3d(Direction), unitAxis, angle)).ToSingle();
  Up = Normalized(RotateAround(TVector3d(Up), unitAxis, angle)).ToSingle();
}

TGLBaseSceneObject* TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child) {
  // Set before the move, which leaves child empty.
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name) const {
  for (const auto& child : children_) {
    // A child is tested before its own subtree, so among duplicate names the first in that order
    // wins.
    if (child->name_ == name) return child.get();
    if (TGLBaseSceneObject* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

TMatrix4d TGLBaseSceneObject::LocalMatrix() const {
  const TVector3d dir(Direction), up(Up);
  const TVector3d left = Cross(up, dir);  // local +X
  TMatrix4d m;
  const TVector3d axes[3] = {left * Scale.X, up * Scale.Y, dir * Scale.Z};
  for (int col = 0; col < 3; ++col) {
    m.At(0, col) = axes[col].X;
    m.At(1, col) = axes[col].Y;
    m.At(2, col) = axes[col].Z;
  }
  m.At(0, 3) = Position.X;
  m.At(1, 3) = Position.Y;
  m.At(2, 3) = Position.Z;
  return m;
}

TMatrix4d TGLBaseSceneObject::AbsoluteMatrix() const {
  return parent_ ? parent_->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

TVector3d TGLBaseSceneObject::AbsolutePosition() const {
  // Position is already in the parent's frame, so this object's own rotation and scale play no
  // part.
  return parent_ ? parent_->AbsoluteMatrix().TransformPoint(TVector3d(Position)) : TVector3d(Position);
}

void TGLBaseSceneObject::DoProgress(double deltaTime, double newTime) {
  // Indexing rather than iterators: a handler may add children to this object.
  for (int i = Count() - 1; i >= 0; --i) children_[size_t(i)]->DoProgress(deltaTime, newTime);
  if (OnProgress) OnProgress(this, deltaTime, newTime);
}

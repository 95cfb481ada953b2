// The clock's motion at every cadencer step.
#include <cmath>

#include "ClockFixture.h"

namespace {

using FrameAnimation = ClockFixture;

double AngleBetween(const TVector3f& a, const TVector3f& b) {
  return RadToDeg(std::acos(std::clamp(double(a.X) * b.X + double(a.Y) * b.Y + double(a.Z) * b.Z, -1.0, 1.0)));
}

TEST_F(FrameAnimation, FirstStepTurnsTheClockEdgeOnAndSetsTheSun) {
  TForm1& form = CreateClock();
  StepAt(0.001);
  EXPECT_NEAR(form.SKY->SunElevation(), 50, 1e-3);
  EXPECT_NEAR(form.Clock->TurnAngle(), 90, 1e-3);
  EXPECT_NEAR(form.Clock->PitchAngle(), 45, 1e-3);
  EXPECT_NEAR(form.Text1->PitchAngle(), 45, 1e-3);
  // Edge-on: the face's normal is square to the line of sight (+Z).
  EXPECT_NEAR(form.Clock->Direction.Z, 0, 1e-3);
}

TEST_F(FrameAnimation, HandsTurnAtTheirRates) {
  TForm1& form = CreateClock();
  struct Case { double t; float seconds, minutes, hours; };
  const Case cases[] = {{1, 6, -0.1f, -1 / 120.0f}, {60, 0, -6, -0.5f}, {3600, 0, 0, -30}};
  for (const Case& c : cases) {
    StepAt(c.t);
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(NormalizeDegAngle(form.ss->RollAngle()), NormalizeDegAngle(c.seconds), 1e-2);
    EXPECT_NEAR(NormalizeDegAngle(form.mm->RollAngle()), NormalizeDegAngle(c.minutes), 1e-2);
    EXPECT_NEAR(form.hh->RollAngle(), c.hours, 1e-3);
  }
  // After a whole hour of scene time the minute hand is back where it began.
  EXPECT_NEAR(form.mm->Up.X, 0, 1e-4);
  EXPECT_NEAR(form.mm->Up.Y, 1, 1e-4);
}

TEST_F(FrameAnimation, ClockTurnBeforePitchDependsOnTheSequence) {
  TForm1& a = CreateClock();
  for (int k = 1; k <= 300; ++k) StepAt(k / 60.0);
  const TVector3f stepped = a.Clock->Direction;
  DestroyClock();
  system.counter = 0;

  TForm1& b = CreateClock();
  StepAt(300 / 60.0);  // the same final values reached in one step
  EXPECT_GT(AngleBetween(stepped, b.Clock->Direction), 0.5);
}

TEST_F(FrameAnimation, NumeralsWobbleInPhaseAndDriftWithTheStepRate) {
  auto driftAfter = [this](double rate) {
    system.counter = 0;  // each clock's scene time starts at its creation
    TForm1& form = CreateClock();
    TGLBaseSceneObject* three = form.Menu->Child(2);  // amplitude 100
    const float startY = three->Position.Y, startX = three->Position.X;
    const double t = kPi / 2;  // sin t = 1: the drift is at its largest
    const int steps = int(std::lround(t * rate));
    for (int k = 1; k <= steps; ++k) StepAt(k / rate);
    EXPECT_NEAR(three->TurnAngle(), 100 * std::cos(steps / rate), 1e-2);
    EXPECT_NEAR(three->Position.Z, std::cos(steps / rate), 1e-4);
    const std::pair<double, double> drift{three->Position.Y - startY, three->Position.X - startX};
    DestroyClock();
    return drift;
  };
  const auto slow = driftAfter(60), fast = driftAfter(120);
  EXPECT_NEAR(slow.first, 60 / 5000.0, 0.002);
  EXPECT_NEAR(fast.first / slow.first, 2, 0.1);
  EXPECT_NEAR(fast.second / slow.second, 2, 0.1);
}

TEST_F(FrameAnimation, AStepWithoutTimePassingMovesOnlyTheClock) {
  TForm1& form = CreateClock();
  StepAt(1);
  const TVector3f numeral = form.Menu->Child(0)->Position;
  Form1->GLCadencer1.Progress();  // same counter: delta 0
  EXPECT_EQ(form.Menu->Child(0)->Position, numeral);
}

}  // namespace

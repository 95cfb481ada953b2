// The clock's motion at every cadencer step: sun, clock swing, title nod, hands and numerals,
// each against orientations worked out from rotation matrices; the hands after a long run; the
// cadencer's stop after an error.
#include <cmath>
#include <stdexcept>

#include "ClockFixture.h"
#include "NumeralTable.h"
#include "Rotations.h"

namespace {

using FrameAnimation = ClockFixture;

const double kSqrt2 = std::sqrt(2.0), kSqrt3 = std::sqrt(3.0);

// What one step at scene time t sets, worked out by hand at times where the cosines are known.
struct TFrameRow {
  const char* name;
  double t;
  double sun, clockTurn, clockPitch, titlePitch;  // degrees
  double seconds, minutes, hours;                 // the hands' own roll, degrees
};
const TFrameRow kFrames[] = {
    {"t = 5/2 pi", kPi * 5 / 2, 25 * kSqrt2, 0, -22.5 * kSqrt3, 0, 15 * kPi, -kPi / 4, -kPi / 48},
    {"t = 5 pi", kPi * 5, 0, -90, 22.5, -45, 30 * kPi, -kPi / 2, -kPi / 24},
    {"t = 15/2 pi", kPi * 15 / 2, -25 * kSqrt2, 0, 0, 0, 45 * kPi, -kPi * 3 / 4, -kPi / 16},
    {"t = 10 pi", kPi * 10, -50, 90, -22.5, 45, 60 * kPi, -kPi, -kPi / 12},
};

// The scene time counts from the clock's creation, whatever the counter stood at then.
TEST_F(FrameAnimation, OneStepSetsEveryRowFromTheSceneTime) {
  for (const TFrameRow& row : kFrames) {
    SCOPED_TRACE(row.name);
    RestartProgram();
    system.counter = 1000;
    TForm1& form = CreateClock();
    StepAt(1000 + row.t);
    EXPECT_NEAR(form.SKY->SunElevation(), row.sun, 1e-4);
    EXPECT_NEAR(form.Clock->TurnAngle(), row.clockTurn, 1e-4);
    EXPECT_NEAR(form.Clock->PitchAngle(), row.clockPitch, 1e-4);
    EXPECT_NEAR(form.Text1->PitchAngle(), row.titlePitch, 1e-4);
    // The clock turns about its own Up first, then pitches about its own turned X axis.
    ExpectOrientation(*form.Clock, TurnThenPitch(row.clockTurn, row.clockPitch));
    ExpectOrientation(*form.Text1, RotX(-row.titlePitch));
    ExpectOrientation(*form.ss, RotZ(row.seconds));
    ExpectOrientation(*form.mm, RotZ(row.minutes));
    ExpectOrientation(*form.hh, RotZ(row.hours));
  }
}

TEST_F(FrameAnimation, TheClockSwingFollowsTheSequenceOfSteps) {
  TForm1& form = CreateClock();
  for (const TFrameRow& row : kFrames) StepAt(row.t);
  // Each step turns by the change from the previous values, about the clock's current axes.
  TRotation expected = TurnThenPitch(0, 0);
  double turn = 0, pitch = 0;
  for (const TFrameRow& row : kFrames) {
    expected = expected * TurnThenPitch(row.clockTurn - turn, row.clockPitch - pitch);
    turn = row.clockTurn;
    pitch = row.clockPitch;
  }
  ExpectOrientation(*form.Clock, expected);
  ExpectOrientation(*form.Text1, RotX(-45));  // a pitch alone: only the last value counts
  // The same final values in one step give another orientation.
  const TVector3f stepped = form.Clock->Direction;
  RestartProgram();
  TForm1& direct = CreateClock();
  StepAt(kFrames[3].t);
  EXPECT_GT(std::abs(direct.Clock->Direction.X - stepped.X) + std::abs(direct.Clock->Direction.Y - stepped.Y), 0.1);
}

TEST_F(FrameAnimation, HandsTurnAtTheirRates) {
  TForm1& form = CreateClock();
  struct Case { double t; float seconds, minutes, hours; };
  const Case cases[] = {{1, 6, -0.1f, -1 / 120.0f}, {60, 0, -6, -0.5f}, {3600, 0, 0, -30}};
  for (const Case& c : cases) {
    StepAt(c.t);
    SCOPED_TRACE(c.t);
    ExpectOrientation(*form.ss, RotZ(c.seconds));
    ExpectOrientation(*form.mm, RotZ(c.minutes));
    ExpectOrientation(*form.hh, RotZ(c.hours));
  }
}

// A hand's angle on the dial, clockwise from 12 as seen from the front, is minus the sum of its
// pivot's roll and its own: its tip points along (sin, cos) of that angle in the clock's plane.
TEST_F(FrameAnimation, HandsRunOnFromTheTimeOfDay) {
  system.time = {13, 45, 30, 0};
  TForm1& form = CreateClock();
  StepAt(20);
  struct Case {
    const char* name;
    TGLBaseSceneObject *pivot, *hand;
    double dial;  // degrees
  };
  const Case cases[] = {
      {"seconds", form.StartPosss, form.ss, 180 - 120},         // 30 s less 20 s backwards
      {"minutes", form.StartPosmm, form.mm, 273 + 2},           // 45.5 min plus 20 s at 6 degrees a minute
      {"hours", form.StartPoshh, form.hh, 52.75 + 1 / 6.0},     // 1:45:30 plus 20 s at 30 degrees an hour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TVector3d tip = (c.pivot->LocalMatrix() * c.hand->LocalMatrix()).TransformVector({0, 1, 0});
    EXPECT_NEAR(tip.X, std::sin(Radians(c.dial)), 1e-5);
    EXPECT_NEAR(tip.Y, std::cos(Radians(c.dial)), 1e-5);
    EXPECT_NEAR(tip.Z, 0, 1e-6);
  }
}

// After 1e7 s (116 days) each hand stands where it stood at the scene time equivalent to it
// within its period: 40.3 s of the seconds hand's 60, 2800.3 s of the minute hand's 3600 and
// 20800.3 s of the hour hand's 43200; the next step moves it on just as far.
TEST_F(FrameAnimation, HandsKeepTheirPrecisionInLongRuns) {
  const double late = 1e7 + 0.3, pause = 0.55;
  TForm1& old = CreateClock();
  StepAt(late);
  StepAt(late + pause);
  struct THandState {
    TVector3f direction, up;
  };
  const THandState longRun[] = {{old.ss->Direction, old.ss->Up}, {old.mm->Direction, old.mm->Up},
                                {old.hh->Direction, old.hh->Up}};
  struct Case {
    const char* name;
    double equivalent, roll;  // scene time; the hand's own roll after the second step, degrees
  };
  const Case cases[] = {
      {"seconds", 40.3, 6 * 40.85}, {"minutes", 2800.3, -280.085}, {"hours", 20800.3, -20800.85 / 120}};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    RestartProgram();
    TForm1& young = CreateClock();
    StepAt(c.equivalent);
    StepAt(c.equivalent + pause);
    TGLBaseSceneObject* hands[] = {young.ss, young.mm, young.hh};
    ExpectOrientation(*hands[i], RotZ(c.roll), 2e-6);
    EXPECT_NEAR(longRun[i].up.X, hands[i]->Up.X, 2e-6);
    EXPECT_NEAR(longRun[i].up.Y, hands[i]->Up.Y, 2e-6);
    EXPECT_NEAR(longRun[i].direction.Z, 1, 1e-6);
  }
}

TEST_F(FrameAnimation, NumeralsWobbleByTheirOwnAmplitude) {
  struct Case {
    const char* name;
    double t, cosine;
  };
  const Case cases[] = {{"t = 10 pi", 10 * kPi, 1}, {"t = 5 pi", 5 * kPi, -1}, {"t = 7/3 pi", 7 * kPi / 3, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    TForm1& form = CreateClock();
    StepAt(c.t);
    for (int i = 0; i < 14; ++i) {
      const TNumeralRow& row = kNumerals[i];
      const double g = row.angle, swing = g * c.cosine;
      SCOPED_TRACE(i + 1);
      const TGLBaseSceneObject& numeral = *form.Menu->Child(i);
      EXPECT_NEAR(numeral.TurnAngle(), swing, 1e-4);
      EXPECT_NEAR(numeral.PitchAngle(), swing / 2, 1e-4);
      ExpectOrientation(numeral, RotZ(g) * TurnThenPitch(swing, swing / 2));
      EXPECT_NEAR(numeral.Position.Z, swing / 100, 1e-6);
      EXPECT_NEAR(numeral.Position.Y, row.y + c.cosine / 5000, 1e-6);
      EXPECT_NEAR(numeral.Position.X, row.x + swing / 500000, 3e-7);
    }
  }
}

// Turn and pitch are relative; Y and X add up the cosines of all steps.
TEST_F(FrameAnimation, NumeralsFollowTheSequenceOfSteps) {
  TForm1& form = CreateClock();
  const double times[] = {7 * kPi / 3, 5 * kPi, 10 * kPi, 12 * kPi};  // cosines 1/2, -1, 1, 1
  for (double t : times) StepAt(t);
  for (int i = 0; i < 14; ++i) {
    const TNumeralRow& row = kNumerals[i];
    const double g = row.angle;
    SCOPED_TRACE(i + 1);
    const TGLBaseSceneObject& numeral = *form.Menu->Child(i);
    const TRotation expected =
        RotZ(g) * TurnThenPitch(g / 2, g / 4) * TurnThenPitch(-1.5 * g, -0.75 * g) * TurnThenPitch(2 * g, g);
    ExpectOrientation(numeral, expected);
    EXPECT_NEAR(numeral.Position.Z, g / 100, 1e-6);
    EXPECT_NEAR(numeral.Position.Y, row.y + 1.5 / 5000, 1e-6);
    EXPECT_NEAR(numeral.Position.X, row.x + 1.5 * g / 500000, 1e-6);
  }
}

TEST_F(FrameAnimation, NumeralsDriftWithTheStepRate) {
  auto driftAfter = [this](double rate) {
    RestartProgram();  // each clock's scene time starts at its creation
    TForm1& form = CreateClock();
    TGLBaseSceneObject* three = form.Menu->Child(2);  // amplitude 100
    const float startY = three->Position.Y, startX = three->Position.X;
    const double t = kPi / 2;  // sin t = 1: the drift is at its largest
    const int steps = int(std::lround(t * rate));
    for (int k = 1; k <= steps; ++k) StepAt(k / rate);
    EXPECT_NEAR(three->TurnAngle(), 100 * std::cos(steps / rate), 1e-2);
    EXPECT_NEAR(three->Position.Z, std::cos(steps / rate), 1e-4);
    return std::pair<double, double>{three->Position.Y - startY, three->Position.X - startX};
  };
  const auto slow = driftAfter(60), fast = driftAfter(120);
  EXPECT_NEAR(slow.first, 60 / 5000.0, 0.002);
  EXPECT_NEAR(fast.first / slow.first, 2, 0.1);
  EXPECT_NEAR(fast.second / slow.second, 2, 0.1);
}

// In each step every numeral moves first, the last added first, then the cadencer's own handler
// moves the rest; a step without time passing runs only the cadencer's handler.
TEST_F(FrameAnimation, EachStepMovesTheNumeralsLastFirstThenTheClock) {
  TForm1& form = CreateClock();
  std::vector<std::string> order;
  for (int i = 0; i < 14; ++i) {
    TGLBaseSceneObject* numeral = form.Menu->Child(i);
    numeral->OnProgress = [&order, i, wobble = numeral->OnProgress](TGLBaseSceneObject* sender, double dt, double t) {
      order.push_back(std::to_string(i + 1));
      wobble(sender, dt, t);
    };
  }
  form.GLCadencer1.OnProgress = [&order, animate = form.GLCadencer1.OnProgress](TGLCadencer* c, double dt, double t) {
    order.push_back("clock");
    animate(c, dt, t);
  };
  StepAt(1);
  EXPECT_EQ(order, (std::vector<std::string>{"14", "13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2",
                                             "1", "clock"}));

  order.clear();
  const TVector3f numeral = form.Menu->Child(0)->Position;
  form.Clock->SetTurnAngle(0);  // set back by the cadencer's handler, which still runs
  StepAt(1);                    // the same counter: no time passes
  EXPECT_EQ(order, std::vector<std::string>{"clock"});
  EXPECT_EQ(form.Menu->Child(0)->Position, numeral);
  EXPECT_NEAR(form.Clock->TurnAngle(), 90 * std::cos(0.2), 1e-4);
}

// The cadencer steps in every mode; the application's loop rests between its passes only while
// the view is hidden.
TEST_F(FrameAnimation, TheLoopRestsOnlyWhileTheViewIsHidden) {
  struct Case {
    std::vector<std::string> args;
    bool rests;
  };
  const Case cases[] = {{{"/s"}, false}, {{"/x"}, true}, {{"/p", "1234"}, true}, {{"/s", "extra"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    RestartProgram();
    system.arguments = c.args;
    TForm1& form = CreateClock();
    std::vector<double> waits;
    backend.OnWait = [&](double maxWaitSeconds) {
      waits.push_back(maxWaitSeconds);
      system.counter += 0.25;
      if (waits.size() == 4) application->Terminate();
    };
    application->Run();
    ASSERT_EQ(waits.size(), 4u);
    for (size_t pass = 1; pass < waits.size(); ++pass) EXPECT_EQ(waits[pass] > 0, c.rests) << "pass " << pass;
    EXPECT_EQ(form.GLCadencer1.CurrentTime(), 1.0);
  }
}

// A handler that raises stops the cadencer: the error box shows once and the scene freezes
// while the application's loop goes on.
TEST_F(FrameAnimation, AnErrorStopsTheCadencerAfterOneErrorBox) {
  TForm1& form = CreateClock();
  backend.Messages.clear();  // the font message
  const auto animate = form.GLCadencer1.OnProgress;
  int steps = 0;
  form.GLCadencer1.OnProgress = [&](TGLCadencer* sender, double deltaTime, double newTime) {
    ++steps;
    animate(sender, deltaTime, newTime);
    if (steps == 2) throw std::runtime_error("The sun has set for good");
  };
  auto idlePass = [&](double t) {
    system.counter = t;
    application->ProcessMessages(0);
  };
  idlePass(0.5);
  idlePass(1.0);
  const TVector3f clock = form.Clock->Direction, numeral = form.Menu->Child(2)->Position;
  for (double t : {1.5, 2.0, 7.0}) idlePass(t);

  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(form.GLCadencer1.Enabled);
  EXPECT_EQ(form.GLCadencer1.CurrentTime(), 1.0);
  EXPECT_EQ(form.Clock->Direction, clock);
  EXPECT_EQ(form.Menu->Child(2)->Position, numeral);
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "The sun has set for good.");
  EXPECT_EQ(backend.Messages[0].Caption, application->Title);
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
  EXPECT_FALSE(application->Terminated());
}

}  // namespace

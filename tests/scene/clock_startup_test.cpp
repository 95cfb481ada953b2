// The clock's start-up: hand start angles from the time of day, the numerals, the title, the font.
#include <cmath>

#include "ClockFixture.h"
#include "Registry.h"
#include "SettingsStore.h"

namespace {

using ClockStartup = ClockFixture;

TEST_F(ClockStartup, PivotsTakeTheTimeOfDay) {
  struct Case { TTimeOfDay time; float seconds, minutes, hours; };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0, -360},  // the 12-hour clock shows 12
      {{13, 45, 30, 0}, -180, -273, -52.75f},
      {{9, 59, 59, 0}, -354, -359.9f, -299.99166f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.Hour);
    system.time = c.time;
    TForm1& form = CreateClock();
    // The recorded angle is normalised; the turn is what counts: compare the hand's direction.
    auto expectRoll = [](TGLBaseSceneObject* pivot, float degrees) {
      EXPECT_NEAR(pivot->Up.X, -std::sin(degrees * kPi / 180), 1e-5);
      EXPECT_NEAR(pivot->Up.Y, std::cos(degrees * kPi / 180), 1e-5);
    };
    expectRoll(form.StartPosss, c.seconds);
    expectRoll(form.StartPosmm, c.minutes);
    expectRoll(form.StartPoshh, c.hours);
    DestroyClock();
  }
}

TEST_F(ClockStartup, FourteenGoldNumeralsWithTheirAnglesAsWobble) {
  TForm1& form = CreateClock();
  ASSERT_EQ(form.Menu->Count(), 14);
  const char* texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "0", "1", "1", "12"};
  for (int i = 0; i < 14; ++i) {
    auto* numeral = dynamic_cast<TGLSpaceText*>(form.Menu->Child(i));
    ASSERT_NE(numeral, nullptr);
    EXPECT_EQ(numeral->Text, texts[i]);
    EXPECT_EQ(numeral->TagFloat, numeral->RollAngle()) << i;
    EXPECT_EQ(numeral->Material.LibMaterialName, "H_Gold1");
    EXPECT_EQ(numeral->Font.Name, "Jokerman");
    EXPECT_EQ(numeral->Font.Style, TFontStyles(fsBold));
    EXPECT_FLOAT_EQ(numeral->TextHeight, 0.4f);
    EXPECT_FLOAT_EQ(numeral->Extrusion, 0.05f);
    EXPECT_EQ(numeral->Position.Z, 0);
  }
  auto* three = form.Menu->Child(2);
  EXPECT_FLOAT_EQ(three->Position.X, 2.1f);
  EXPECT_FLOAT_EQ(three->Position.Y, 0.1f);
}

TEST_F(ClockStartup, TitleFromTheStoreAndTheMissingFontMessageFirst) {
  WriteTitleText("  Tea time  ");
  TForm1& form = CreateClock();
  EXPECT_EQ(form.Text1->Text, "Tea time");
  EXPECT_EQ(form.Text1->Font.Name, "Jokerman");
  EXPECT_TRUE(form.GLSceneViewer1->Visible());
  EXPECT_FALSE(form.ImageConfig->Visible());
  ASSERT_FALSE(backend.Messages.empty());
  EXPECT_EQ(backend.Messages.front().Text, "Font not install!!!");  // no font file beside the program
}

TEST_F(ClockStartup, RegistryErrorSkipsTheRestOfTheStartUp) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKeyPath, true));
    reg.WriteInteger(kTitleValueName, 7);
  }
  TForm1& form = CreateClock();
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "Invalid data type for 'Text'");
  EXPECT_EQ(form.Menu->Count(), 0);          // steps after the title never ran
  EXPECT_TRUE(form.GLSceneViewer1->Visible());  // the step before it did
}

TEST_F(ClockStartup, OtherModeLettersShowOnlyThePicture) {
  for (auto args : {std::vector<std::string>{"/x"}, std::vector<std::string>{"/p", "12"}}) {
    system.arguments = args;
    TForm1& form = CreateClock();
    EXPECT_TRUE(form.ImageConfig->Visible());
    EXPECT_FALSE(form.GLSceneViewer1->Visible());
    EXPECT_EQ(form.Menu->Count(), 0);
    EXPECT_EQ(form.Text1->Text, "");
    DestroyClock();
  }
}

}  // namespace

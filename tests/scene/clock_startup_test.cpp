// The clock's start-up: hand start angles from the time of day, the numerals, the title, the
// display font and its withdrawal at the end of the program.
#include <cmath>

#include "ClockFixture.h"
#include "FontMatch.h"
#include "Fonts.h"
#include "NumeralTable.h"
#include "Registry.h"
#include "RenamedFont.h"
#include "Rotations.h"
#include "SettingsStore.h"

namespace {

using ClockStartup = ClockFixture;

TEST_F(ClockStartup, PivotsTakeTheTimeOfDay) {
  struct Case { TTimeOfDay time; float seconds, minutes, hours; };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0, -360},  // the 12-hour clock shows 12
      {{13, 45, 30, 0}, -180, -273, -52.75f},
      {{9, 59, 59, 0}, -354, -359.9f, -299.99166f},
      {{23, 1, 2, 0}, -12, -6.2f, -330.51666f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.Hour);
    RestartProgram();
    system.time = c.time;
    TForm1& form = CreateClock();
    // The recorded angle is normalised; the turn is what counts.
    ExpectOrientation(*form.StartPosss, RotZ(c.seconds));
    ExpectOrientation(*form.StartPosmm, RotZ(c.minutes));
    ExpectOrientation(*form.StartPoshh, RotZ(c.hours));
  }
}

TEST_F(ClockStartup, EveryNumeralAsTheFaceShowsIt) {
  TForm1& form = CreateClock();
  ASSERT_EQ(form.Menu->Count(), 14);
  for (int i = 0; i < 14; ++i) {
    const TNumeralRow& row = kNumerals[i];
    SCOPED_TRACE("numeral " + std::to_string(i + 1) + " \"" + row.text + "\"");
    auto* numeral = dynamic_cast<TGLSpaceText*>(form.Menu->Child(i));
    ASSERT_NE(numeral, nullptr);
    EXPECT_EQ(numeral->Text, row.text);
    EXPECT_FLOAT_EQ(numeral->Position.X, row.x);
    EXPECT_FLOAT_EQ(numeral->Position.Y, row.y);
    EXPECT_EQ(numeral->Position.Z, 0);
    ExpectOrientation(*numeral, RotZ(row.angle));  // rolled about its front axis
    EXPECT_FLOAT_EQ(numeral->RollAngle(), row.angle);
    EXPECT_EQ(numeral->TurnAngle(), 0);
    EXPECT_EQ(numeral->PitchAngle(), 0);
    EXPECT_EQ(numeral->TagFloat, row.angle);  // the wobble amplitude
    EXPECT_EQ(numeral->Font.Name, "Jokerman");
    EXPECT_EQ(numeral->Font.Style, TFontStyles(fsBold));
    EXPECT_EQ(numeral->Extrusion, 0.05f);
    EXPECT_EQ(numeral->TextHeight, 0.4f);
    EXPECT_EQ(numeral->Adjust.Horz, haCenter);
    EXPECT_EQ(numeral->Adjust.Vert, vaCenter);
    EXPECT_EQ(numeral->Material.MaterialLibrary, &form.GLMaterialLibrary1);
    EXPECT_EQ(numeral->Material.LibMaterialName, "H_Gold1");
    EXPECT_TRUE(numeral->OnProgress);
    EXPECT_EQ(numeral->Scale, (TVector3f{1, 1, 1}));
    EXPECT_TRUE(numeral->Visible);
  }
}

TEST_F(ClockStartup, TitleFromTheStoreAndTheMissingFontMessageFirst) {
  WriteTitleText("  Tea time  ");
  TForm1& form = CreateClock();
  EXPECT_EQ(form.Text1->Text, "Tea time");
  EXPECT_EQ(form.Text1->Font.Name, "Jokerman");
  EXPECT_EQ(form.Text1->Font.Style, TFontStyles(0));  // as stored
  EXPECT_TRUE(form.GLSceneViewer1->Visible());
  EXPECT_FALSE(form.ImageConfig->Visible());
  ASSERT_FALSE(backend.Messages.empty());
  EXPECT_EQ(backend.Messages.front().Text, "Font not install!!!");  // no font file beside the program
}

#ifdef _WIN32
// Windows' own tools store text in UTF-16: the title reaches the scene as the same characters in
// UTF-8, from REG_EXPAND_SZ as from REG_SZ, a lone surrogate as U+FFFD. Units and bytes written
// out by hand from the code points.
TEST_F(ClockStartup, ATitleStoredInUtf16ReachesTheSceneAsUtf8) {
  const struct {
    const char* name;
    DWORD type;
    std::wstring stored;
    std::string title;
  } cases[] = {
      {"Cyrillic", REG_SZ, L"\x041F\x0440\x0438\x0432\x0435\x0442", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"CJK, expandable", REG_EXPAND_SZ, L"\x6642\x8A08 %TEMP%", "\xE6\x99\x82\xE8\xA8\x88 %TEMP%"},
      {"a lone surrogate", REG_SZ, L"A\xD83D" L"B", "A\xEF\xBF\xBD" "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\PeloscreensaverZindleClock", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Text", 0, c.type, reinterpret_cast<const BYTE*>(c.stored.c_str()),
                   DWORD(2 * (c.stored.size() + 1)));
    RegCloseKey(key);
    EXPECT_EQ(CreateClock().Text1->Text, c.title);
  }
}
#endif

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
    RestartProgram();
    system.arguments = args;
    TForm1& form = CreateClock();
    EXPECT_TRUE(form.ImageConfig->Visible());
    EXPECT_FALSE(form.GLSceneViewer1->Visible());
    EXPECT_EQ(form.Menu->Count(), 0);
    EXPECT_EQ(form.Text1->Text, "");
  }
}

// Without an argument or with the mode letter C the settings dialog shows modally from the
// window's creation; when it closes the program ends without showing the clock window.
TEST_F(ClockStartup, SettingsModeShowsTheDialogThenEnds) {
  for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"/c:1234"}}) {
    SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
    RestartProgram();
    system.arguments = args;
    TForm1& form = CreateClock();
    ASSERT_NE(FormConfig, nullptr);
    EXPECT_EQ(backend.ModalDialogsClosed, 1);
    EXPECT_FALSE(FormConfig->Visible());
    EXPECT_TRUE(application->Terminated());
    EXPECT_TRUE(form.ImageConfig->Visible());
    application->Run();
    EXPECT_FALSE(form.Visible());
  }
}

// The display font beside the program is registered while the clock runs; when the program
// ends, the application frees its windows and the clock window withdraws the font, in every
// mode. Where the clock did not register it, the font was registered beforehand, so that the
// withdrawal shows.
TEST_F(ClockStartup, TheDisplayFontIsWithdrawnWhenTheProgramEndsInEveryMode) {
  struct Case {
    std::vector<std::string> args;
    bool clockRegistersTheFont;
  };
  const Case cases[] = {
      {{"/s"}, true},        {{"-S", "99"}, true}, {{"/p", "1234"}, false}, {{"/x"}, false},
      {{"/a", "1234"}, false}, {{"/c"}, false},    {{}, false},
  };
  InstallFontMatcher();
  TTempDir programFolder;
  const std::string font = WriteRenamedFont(programFolder.Path() / "JOKERMAN.TTF", "Jokerman");
  auto registered = [&font] { return FaceIsFile(MatchFont("Jokerman", true, false), font); };
  ASSERT_FALSE(registered());
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    RestartProgram();
    system.arguments = c.args;
    system.programPath = (programFolder.Path() / "zindleclock").string();
    if (!c.clockRegistersTheFont) {
      ASSERT_EQ(AddFontFile(font), 1);
    }

    CreateClock();
    EXPECT_TRUE(registered());
    EXPECT_TRUE(backend.Messages.empty());  // the font was found: no message

    EndProgram();
    EXPECT_FALSE(registered());
    RemoveFontFile(font);  // whatever the case left behind
  }
  SetFontMatcher({});
}

}  // namespace

// A view that lets go of its GL context when its widget goes, as the window backends' views do.
class TContextClosingPeer : public TControlPeer {
 public:
  explicit TContextClosingPeer(TGLViewControl& view) : view_(view) {}
  ~TContextClosingPeer() override {
    if (view_.OnContextClosing) view_.OnContextClosing();
  }

 private:
  TGLViewControl& view_;
};

// A clock window freed while its view still has a context (the program ended without the window
// being hidden first): the scene's GL objects are released once, while the scene still exists.
// The sanitizers' build sees a release into freed memory.
TEST_F(ClockStartup, ViewReleasesItsContextBeforeTheSceneGoes) {
  TForm1& form = CreateClock();
  form.GLSceneViewer1->SetPeer(new TContextClosingPeer(*form.GLSceneViewer1));
  int closings = 0;
  const auto release = form.GLSceneViewer1->OnContextClosing;
  form.GLSceneViewer1->OnContextClosing = [&closings, release] {
    ++closings;
    release();
  };
  EndProgram();
  EXPECT_EQ(closings, 1);
}

// The FLTK window backend on a private X server: real windows and widgets, with key and mouse
// events handed to FLTK as the X server would deliver them.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "DrawErrors.h"
#include "Forms.h"
#include "Platform.h"
#include "TestEnvironment.h"
#include "linux/FltkControls.h"
#include "linux/FltkFormPeer.h"
#include "XvfbServer.h"

namespace {

// Drives real FLTK widgets through the toolkit's forms and controls, and checks what each side
// then reports. The base fixture installs the backend for a test; the dialog fixture also builds a
// form whose handlers append to strings, shows it and runs the event loop so that focus has
// settled. Tests then fill FLTK's event globals, dispatch an event and compare the strings,
// widgets and form fields. Focus and event globals belong to the whole process, as does this flag,
// which tells the no-display test that an earlier fixture has already installed the backend.
bool backendInstalled = false;

TEST(PlatformBackend, NoDisplayIsReportedNotFatal) {
  if (backendInstalled) GTEST_SKIP() << "installed already in this process";
  // DISPLAY is replaced only for this scope, so later tests see the real one again.
  TScopedEnv noDisplay("DISPLAY", ":none");
  std::string error;
  EXPECT_FALSE(InstallPlatformBackend(&error));
  EXPECT_NE(error.find(":none"), std::string::npos) << error;
}

class BackendTest : public ::testing::Test {
 protected:
  // The display is required before the install, which fails without one. The flag is set only
  // after the assertion has passed, so a failed install does not count as installed.
  void SetUp() override {
    REQUIRE_XVFB();
    std::string error;
    ASSERT_TRUE(InstallPlatformBackend(&error)) << error;
    backendInstalled = true;
  }

  // The form must have an FLTK peer by now: a cast to the wrong peer type gives null, and the
  // result is used at once.
  static Fl_Window& WindowOf(TForm& form) {
    return dynamic_cast<TFltkFormPeer*>(form.FormPeer())->FormWindow();
  }
  static Fl_Widget* WidgetOf(TControl* control) {
    return &dynamic_cast<TFltkControlPeer*>(control->Peer())->Widget();
  }
  // A key as the X server sends it: FL_KEYBOARD with the key's text.
  static int SendKey(Fl_Window& window, int key, const char* text, int state = 0) {
    // FLTK's dispatch takes no event argument but reads these globals, so they must all be set
    // before Fl::handle.
    Fl::e_keysym = key;
    Fl::e_text = const_cast<char*>(text);
    // A length in bytes, not characters: a two-byte letter gives 2.
    Fl::e_length = int(std::strlen(text));
    Fl::e_state = state;
    const int used = Fl::handle(FL_KEYBOARD, &window);
    // The text belongs to the caller, so FLTK must not keep pointing at it after the call. The key
    // and state stay as they are until the next SendKey overwrites them.
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    return used;
  }
  // Several rounds, because handling one event can bring on others, as showing a window leads to
  // its first drawing.
  static void Settle() {
    for (int i = 0; i < 5; ++i) Backend().ProcessEvents(0.01);
  }

  TApplication application;
};

// The settings dialog's controls, with every key event recorded.
class DialogBackendTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns only from that function. Without this
    // check the form would be built with no backend behind it.
    if (IsSkipped() || HasFatalFailure()) return;
    form = new TForm(&application);
    form->Caption = "Config";
    form->SetBounds(40, 30, 300, 200);
    // With no window manager there is no frame, so the client area can equal the outer size set
    // just before.
    form->ClientWidth = 300, form->ClientHeight = 200;
    form->KeyPreview = true;
    form->OnKeyPress = [this](TObject*, char& key) { formKeys += key; };
    panel = new TPanel(form, form);
    panel->Align = alClient;
    group = new TGroupBox(form, panel);
    group->SetBounds(6, 9, 280, 80);
    edit = new TEdit(form, group);
    edit->SetBounds(8, 40, 200, 21);
    edit->TabOrder = 0;
    edit->SetText("old text");
    // "old text" has 8 characters and fits the limit of 12.
    edit->MaxLength = 12;
    edit->OnKeyPress = [this](TObject*, char& key) { editKeys += key; };
    hiddenCancel = new TBitBtn(form, group);
    hiddenCancel->SetBounds(132, 137, 100, 24);  // below the group box: clipped away
    hiddenCancel->TabOrder = 1;
    hiddenCancel->OnClick = [this](TObject*) { clicks += "cancel;"; };
    ok = new TBitBtn(form, group);
    // Its top of 137 also lies past the group's height of 80, so this button is clipped too, yet
    // Tab and Enter must still reach it.
    ok->SetBounds(13, 137, 100, 24);
    ok->Kind = bkOK, ok->TabOrder = 2;
    // Records the result as it stands during the click: "ok(1);" proves that ModalResult was set
    // before the handler ran.
    ok->OnClick = [this](TObject*) { clicks += "ok(" + std::to_string(form->ModalResult) + ");"; };
    // A child of the panel rather than of the group, so it is not clipped; Tab has to cross from
    // one parent to the other to reach it.
    close = new TButton(form, panel);
    close->SetBounds(100, 150, 75, 25);
    close->TabOrder = 3;
    close->OnClick = [this](TObject*) { clicks += "close;"; };
    form->Show();
    Settle();
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TGroupBox* group = nullptr;
  TEdit* edit = nullptr;
  TBitBtn *hiddenCancel = nullptr, *ok = nullptr;
  TButton* close = nullptr;
  std::string formKeys, editKeys, clicks;
};

TEST_F(DialogBackendTest, ShownFormFocusesTheFirstControlWithItsTextSelected) {
  auto* input = dynamic_cast<Fl_Input*>(WidgetOf(edit));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Fl::focus(), input);
  // The cursor and the mark are the two ends of the selection. The absolute difference, 8 here,
  // accepts a selection made in either direction.
  EXPECT_EQ(std::abs(input->position() - input->mark()), int(std::strlen("old text")));
  EXPECT_EQ(edit->Text(), "old text");
}

TEST_F(DialogBackendTest, CharactersReachTheFormFirstThenTheFocusedField) {
  Fl_Window& window = WindowOf(*form);
  EXPECT_TRUE(SendKey(window, 'x', "x"));
  EXPECT_EQ(SendKey(window, FL_Shift_L, ""), 0);  // no character, nobody wants it
  // A function key carries no text, so neither key record may grow from it.
  SendKey(window, FL_F + 1, "");
  EXPECT_EQ(formKeys, "x");
  EXPECT_EQ(editKeys, "x");
  EXPECT_EQ(edit->Text(), "x");  // typed over the selection

  // Escape is a character for the form, presses no button here, and leaves the window open.
  EXPECT_TRUE(SendKey(window, FL_Escape, "\x1b"));
  EXPECT_EQ(formKeys, "x\x1b");
  EXPECT_TRUE(window.shown());
  // The button named hiddenCancel is given no Kind, so Escape has no cancel button to press.
  EXPECT_EQ(clicks, "");
}

// The field takes typed characters up to its limit, counted in characters, not bytes.
TEST_F(DialogBackendTest, FieldTakesNoMoreCharactersThanItsLimit) {
  Fl_Window& window = WindowOf(*form);
  // Repeats a whole string, since the fill constructor of std::string can repeat only a single
  // byte.
  auto twelve = [](const std::string& character) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += character;
    return text;
  };
  struct Case { const char* name; const char* typed; std::string kept; };
  const Case cases[] = {
      {"letters", "x", std::string(12, 'x')},
      {"two-byte characters", "\xC3\xBC", twelve("\xC3\xBC")},
      {"three-byte characters (CJK)", "\xE6\x99\x82", twelve("\xE6\x99\x82")},
      {"four-byte characters (emoji)", "\xF0\x9F\x95\x90", twelve("\xF0\x9F\x95\x90")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetText("");
    // Of 20 characters the last 8 must be dropped. Twelve emoji take 48 bytes, so a limit counted
    // in bytes would stop after three of them. The key code stays 'x' throughout; the text alone
    // decides what is typed.
    for (int i = 0; i < 20; ++i) SendKey(window, 'x', c.typed);
    EXPECT_EQ(edit->Text(), c.kept);
  }
}

// FLTK draws a field in one face: for a text its own face lacks, the field takes one that has
// every character (CJK here, which the desktop's sans serif, DejaVu Sans, lacks).
TEST_F(DialogBackendTest, FieldShowsItsTextInAFaceThatHasEveryCharacter) {
  auto* input = dynamic_cast<Fl_Input*>(WidgetOf(edit));
  ASSERT_NE(input, nullptr);
  // Whether the face FLTK opens for the field's face has the character.
  auto faceHas = [input](FcChar32 character) {
    // The first character of an FLTK font name marks the style and is not part of the family, so
    // it is skipped.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Fl::get_font(input->textfont()) + 1));
    // Fontconfig needs both substitutions done on a pattern before it is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcCharSet* characters = nullptr;
    // The character set belongs to the matched pattern, so it is queried before that pattern is
    // destroyed.
    const bool has = match && FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch &&
                     FcCharSetHasChar(characters, character);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return has;
  };
  edit->SetText("old text");
  // The face is read only after a redraw has passed through the event loop, so that a face chosen
  // while drawing counts.
  input->redraw();
  Settle();
  EXPECT_EQ(input->textfont(), FL_HELVETICA);  // the form's own face where it has every character
  edit->SetText("\xD0\x9F\xD1\x80\xD0\xB8, \xE6\x99\x82\xE8\xA8\x88");  // Cyrillic, CJK
  input->redraw();
  Settle();
  // One letter of the Cyrillic word and both CJK characters, all asked of the same face.
  EXPECT_TRUE(faceHas(0x041F) && faceHas(0x6642) && faceHas(0x8A08)) << Fl::get_font(input->textfont());
}

TEST_F(DialogBackendTest, TabReachesClippedButtonsAndSpaceOrEnterPressTheFocusedOne) {
  Fl_Window& window = WindowOf(*form);
  SendKey(window, FL_Tab, "\t");
  EXPECT_EQ(Fl::focus(), WidgetOf(hiddenCancel));
  SendKey(window, ' ', " ");
  EXPECT_EQ(clicks, "cancel;");
  // Two steps: from hiddenCancel to ok, then to close.
  SendKey(window, FL_Tab, "\t");
  SendKey(window, FL_Tab, "\t");
  EXPECT_EQ(Fl::focus(), WidgetOf(close));
  // Enter must press the focused button, not the default one: no "ok" may appear in the record.
  SendKey(window, FL_Enter, "\r");
  EXPECT_EQ(clicks, "cancel;close;");
  SendKey(window, FL_Tab, "\t", FL_SHIFT);
  EXPECT_EQ(Fl::focus(), WidgetOf(ok));
  SendKey(window, FL_Tab, "\t");
  SendKey(window, FL_Tab, "\t");
  EXPECT_EQ(Fl::focus(), WidgetOf(edit));  // wrapped round
}

TEST_F(DialogBackendTest, EnterInTheFieldPressesTheDefaultButtonAfterSettingTheResult) {
  SendKey(WindowOf(*form), FL_Enter, "\r");
  EXPECT_EQ(clicks, "ok(1);");
  EXPECT_EQ(form->ModalResult, mrOk);
}

// One resize after the other from 300 x 200: a change of one side alone is a resize too.
TEST_F(DialogBackendTest, ResizingReappliesAlignmentAndReportsTheOuterSize) {
  struct Case {
    const char* what;
    int width, height, resizes;
  };
  const Case cases[] = {
      {"both sides", 400, 260, 1},
      {"width only", 320, 260, 1},
      {"height only", 320, 180, 1},
      {"the same size", 320, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    // Resizes the FLTK window itself, not the form, so the new size has to travel from the window
    // back to the form and on to the aligned panel.
    WindowOf(*form).resize(40, 30, c.width, c.height);
    EXPECT_EQ(resizes, c.resizes);
    EXPECT_EQ(form->Width, c.width);  // no window manager: no frame
    EXPECT_EQ(form->Height, c.height);
    EXPECT_EQ(form->ClientWidth, c.width);
    EXPECT_EQ(form->ClientHeight, c.height);
    EXPECT_EQ(panel->Width, c.width);
    EXPECT_EQ(panel->Height, c.height);
    EXPECT_EQ(group->Left, 6);
    // FLTK positions count from the window's corner. The panel sits at 0, so the button's own Left
    // of 100 is unchanged.
    EXPECT_EQ(WidgetOf(close)->x(), 100);
  }
}

TEST_F(DialogBackendTest, CloseBoxClosesTheMainForm) {
  application.MainForm = form;
  // Sets the event a callback would see when the close box is used; the callback is then called
  // directly.
  Fl::e_number = FL_CLOSE;
  WindowOf(*form).do_callback();
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(WindowOf(*form).shown());
}

TEST_F(DialogBackendTest, PointerOverTheFormsOwnAreaOnly) {
  form->OnMouseMoveForm = [&](TObject*, TShiftState, int x, int y) {
    clicks += "move " + std::to_string(x) + "," + std::to_string(y) + ";";
  };
  // Alignment goes first: a panel aligned to the client area would cover the whole form.
  panel->Align = alNone;
  panel->SetBounds(0, 0, 150, 200);  // the right half of the form is its own area now
  Fl_Window& window = WindowOf(*form);
  // x = 50 lies on the panel, which is 150 wide, and must not be reported; x = 250 is past it and
  // must be.
  Fl::e_x = 50, Fl::e_y = 50, window.handle(FL_MOVE);
  Fl::e_x = 250, Fl::e_y = 60, window.handle(FL_MOVE);
  EXPECT_EQ(clicks, "move 250,60;");
}

TEST_F(BackendTest, WheelGoesToTheFormWithWindowsDeltas) {
  auto* form = new TForm(&application);
  form->SetBounds(0, 0, 100, 100);
  form->ClientWidth = 100, form->ClientHeight = 100;
  std::vector<int> deltas;
  form->OnMouseWheel = [&](TObject*, TShiftState, int delta, int, int, bool&) { deltas.push_back(delta); };
  form->Show();
  Settle();
  // FLTK counts notches toward the user as positive, while Windows gives 120 a notch with the
  // opposite sign: 1 becomes -120 and -2 becomes 240.
  Fl::e_dx = 0, Fl::e_dy = 1;  // one notch toward the user
  Fl::handle(FL_MOUSEWHEEL, &WindowOf(*form));
  Fl::e_dy = -2;
  Fl::handle(FL_MOUSEWHEEL, &WindowOf(*form));
  EXPECT_EQ(deltas, (std::vector<int>{-120, 240}));
}

TEST_F(BackendTest, GLViewDrawsAndHearsOfItsContextGoingWhileItIsCurrent) {
  auto* form = new TForm(&application);
  form->SetBounds(0, 0, 120, 90);
  form->ClientWidth = 120, form->ClientHeight = 90;
  auto* view = new TGLViewControl(form, form);
  view->Align = alClient;
  int renders = 0, closings = 0, lastWidth = 0;
  bool contextCurrentAtClose = false;
  view->OnRender = [&](int w, int h) {
    ++renders, lastWidth = w;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(h, 90);
  };
  view->OnContextClosing = [&] {
    ++closings;
    // glGetString returns null when no context is current, which makes it a probe for one.
    contextCurrentAtClose = glGetString(GL_VERSION) != nullptr;
  };
  form->Show();
  // Drawing happens in the event loop, not in Show, so this waits for the first render but gives
  // up after 200 rounds.
  for (int i = 0; i < 200 && renders == 0; ++i) Backend().ProcessEvents(0.01);
  ASSERT_GT(renders, 0);
  EXPECT_EQ(lastWidth, 120);

  // Called by hand ahead of delete; across both steps the closing must be reported exactly once.
  // The counters are locals that outlive the form, so they can be read afterwards.
  form->BeforeDestruction();
  delete form;
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(contextCurrentAtClose);
}

TEST_F(BackendTest, TimersFireThroughTheEventLoop) {
  TTimer timer(&application);
  timer.Interval = 5;
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    // The timer is switched off from within its own handler; the extra rounds below would reveal a
    // fourth tick.
    if (++ticks == 3) timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  for (int i = 0; i < 400 && ticks < 3; ++i) Backend().ProcessEvents(0.01);
  EXPECT_EQ(ticks, 3);
  for (int i = 0; i < 5; ++i) Backend().ProcessEvents(0.01);
  EXPECT_EQ(ticks, 3);  // stopped
}

TEST_F(BackendTest, MessageBoxKeepsTheIdleWorkGoingAndClosesOnEnter) {
  int idles = 0;
  std::string title;
  application.OnIdle = [&](TObject*, bool& done) {
    done = false;
    // ShowMessageBox does not return while the box is open, so Enter has to come from the idle
    // handler. It is sent on the fifth call alone, and only if a modal window is up by then.
    if (++idles == 5 && Fl::modal()) {
      // Copied before Enter is sent, since the label belongs to the window about to close.
      title = Fl::modal()->label();
      SendKey(*Fl::modal(), FL_Enter, "\r");
    }
  };
  Backend().ShowMessageBox("Invalid data type for 'ScreenSaveUsePassword'", "3D Zindle Clock 2", TMessageIcon::Error);
  EXPECT_GE(idles, 5);
  EXPECT_EQ(title, "3D Zindle Clock 2");
  EXPECT_EQ(OpenMessageBoxes(), 0);
}

}  // namespace

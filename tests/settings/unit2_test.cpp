// The settings dialog: its stored layout, and what its handlers do to the stored title text,
// run against the real registry file in a private home folder.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <typeinfo>

#include "EmbeddedResources.h"
#include "FakeDesktop.h"
#include "Platform.h"
#include "PngFile.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "Unit2.h"
#include "linux/FltkFormPeer.h"
#include "toolkit/XvfbServer.h"

namespace {

// The test framework builds a new fixture for each test, so a test starts with its own home
// folder, message list, opened addresses and application. The dialog reaches these through
// globals, which SetUp points at the members. A typical test stores a title, creates the dialog,
// plays a modal run and then looks at the registry and the recorded messages.
class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(&backend);
    SetSystem(&system);
  }
  // Runs before the destructor, so the globals let go of the members while these still exist.
  void TearDown() override {
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  // This body runs before the members are destroyed: the global is cleared first, then app frees
  // the form it pointed to. Without it the next test would start with a dangling pointer.
  ~SettingsDialog() override { FormConfig = nullptr; }

  // CreateForm fills the global FormConfig, which RunDialog shows later. The dialog reads the
  // stored title during this call, so a test must prepare the registry first, and an error from
  // that reading is already in backend.Messages on return.
  TFormConfig& CreateDialog() {
    app.CreateForm(FormConfig);
    return *FormConfig;
  }
  // Shows the dialog modally; the steps play while it is open.
  TModalResult RunDialog(std::vector<std::function<void()>> steps) {
    // The backend plays one step per waiting round of the event loop. A check placed in a later
    // step therefore also proves that the earlier step left the dialog open.
    for (auto& step : steps) backend.Script.push_back(std::move(step));
    const TModalResult result = FormConfig->ShowModal();
    // Steps left over mean that the dialog closed too early. The opposite case, a loop that
    // outlives its script, is reported by TFakeBackend itself.
    EXPECT_TRUE(backend.Script.empty()) << "the dialog closed before the script ended";
    return result;
  }

  // For tests that change the storage from outside, by taking away write permission or removing
  // the file.
  std::filesystem::path RegistryFile() const { return home.Config() / "zindleclock" / "registry.reg"; }
  // The raw value "Text", or nullopt when it (or the key) is absent.
  std::optional<TRegValue> StoredValue() const {
    // Goes to the registry directly, because ReadTitleText would hide what matters here: it turns
    // a missing value into the default text and cuts a long one.
    TRegistry registry;
    TRegValue value;
    if (!registry.OpenKeyReadOnly(kSettingsKeyPath) || !registry.GetData(kTitleValueName, value)) return std::nullopt;
    return value;
  }
  std::optional<std::string> StoredText() const {
    std::optional<TRegValue> value = StoredValue();
    if (!value) return std::nullopt;
    EXPECT_EQ(value->Type, REG_SZ);
    // A string is stored with its terminating zero, which is dropped here: "first" is held as six
    // bytes and gives five characters. Data of size 0 has no zero to drop, and stepping back from
    // its end would leave the buffer.
    return std::string(value->Data.begin(), value->Data.end() - (value->Data.empty() ? 0 : 1));
  }
  bool SettingsKeyExists() const { return TRegistry().KeyExists(kSettingsKeyPath); }

  // Members are built in this order and destroyed in reverse, so the private home exists before
  // the application and outlives it.
  TPrivateHome home;
  TFakeBackend backend;
  TFakeSystem system;
  TApplication app;  // last: frees the dialog first
};

// ---- Layout ---------------------------------------------------------------------------------

TEST_F(SettingsDialog, FormKeepsItsStoredSettings) {
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.Name, "FormConfig");
  EXPECT_EQ(f.Caption, "Config");
  EXPECT_EQ(f.Left, 391);
  EXPECT_EQ(f.Top, 147);
  EXPECT_EQ(f.Width, 450);
  EXPECT_EQ(f.Height, 421);
  // The client area is smaller than the window by 8 in width and 34 in height, the part taken by
  // the frame and the title bar.
  EXPECT_EQ(f.ClientWidth, 442);
  EXPECT_EQ(f.ClientHeight, 387);
  EXPECT_EQ(f.BorderStyle, bsSizeable);
  EXPECT_FALSE(f.BorderIconsMinMax);
  EXPECT_EQ(f.Color, clBtnFace);
  EXPECT_EQ(f.Font.Name, "MS Sans Serif");
  EXPECT_EQ(f.Font.Height, -11);
  EXPECT_EQ(f.Font.Color, clWindowText);
  EXPECT_FALSE(f.Font.Bold || f.Font.Underline);
  EXPECT_TRUE(f.KeyPreview);
  EXPECT_TRUE(f.ShowHint);
  EXPECT_FALSE(f.IconResource.empty());
  EXPECT_FALSE(f.OnKeyPress);  // key preview, but no key handler of the form's own
  EXPECT_FALSE(f.Visible());   // shown only by ShowModal
}

TEST_F(SettingsDialog, FieldsHoldTheControlsOfTheirNames) {
  TFormConfig& f = CreateDialog();
  const std::pair<TControl*, const char*> fields[] = {
      {f.Panel1, "Panel1"},   {f.Panel3, "Panel3"},       {f.GroupBox1, "GroupBox1"}, {f.BitBtn2, "BitBtn2"},
      {f.BitBtn3, "BitBtn3"}, {f.EditText, "EditText"},   {f.Label3, "Label3"},       {f.Button1, "Button1"},
      {f.Button2, "Button2"}, {f.Panel2, "Panel2"},       {f.LabelMail, "LabelMail"}, {f.Label1, "Label1"},
      {f.LabelSite, "LabelSite"}};
  for (const auto& [field, name] : fields) {
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->Name, name);
    // The field and the lookup by name must give the same object; equal names alone would not show
    // that.
    EXPECT_EQ(f.FindComponent(name), field) << name;
  }
  // Equals the number of rows above, so a control added to the form without a row here fails the
  // test.
  EXPECT_EQ(f.ComponentCount(), 13);
}

// One control of the dialog as designed, but for its place and size: those are checked where the
// user sees them (tests/e2e/settings_dialog_test.sh). A column left out holds what most controls
// have.
struct TControlRow {
  // Rows are written with designated initializers, which must follow the order of these members.
  // Moving a member means reordering the rows that name it.
  const char* name;
  // A reference, since type_info can't be copied; the objects typeid gives live until the program
  // ends.
  const std::type_info& type;
  const char* parent;
  TAlign align = alNone;
  const char* caption = "";
  TFont font{};  // the form's: "MS Sans Serif", -11, window text colour, no style
  TColor color = clBtnFace;
  bool transparent = false;
  const char* hint = "";
  TCursor cursor = crDefault;
  // Names separated by one blank, in the order in which BoundEvents tests them, because the two
  // strings are compared whole.
  const char* events = "";  // the events bound to a handler
  // Panels only.
  TBevelCut bevelOuter = bvRaised, bevelInner = bvNone;
  TBorderStyle border = bsNone;
  // Buttons only: the default button (Enter), the cancel button (Escape), the modal result a
  // press gives and the bit-button's kind.
  bool isDefault = false, cancels = false;
  TModalResult pressResult = mrNone;
  TBitBtnKind kind = bkCustom;
};

// Puts a blank before each name and cuts the first one off at the end: " OnKeyDown OnKeyPress"
// becomes "OnKeyDown OnKeyPress".
std::string BoundEvents(TControl& c) {
  std::string events;
  if (c.OnClick) events += " OnClick";
  if (c.OnMouseDown) events += " OnMouseDown";
  if (c.OnMouseMove) events += " OnMouseMove";
  // The key events are looked up on edit fields, so the other controls report click and mouse
  // events alone.
  if (auto* edit = dynamic_cast<TEdit*>(&c)) {
    if (edit->OnKeyDown) events += " OnKeyDown";
    if (edit->OnKeyPress) events += " OnKeyPress";
  }
  // The empty case is kept apart because substr(1) throws on an empty string.
  return events.empty() ? events : events.substr(1);
}

// Looks up each row's control by name and compares it with the row, defaults included. A row thus
// also states what a control must not have, such as a hint or a bound event.
TEST_F(SettingsDialog, ControlsMatchTheDesignedLayout) {
  const TFont link{"MS Sans Serif", -13, clNavy, false, true};
  const TControlRow rows[] = {
      {.name = "Panel1", .type = typeid(TPanel), .parent = "FormConfig", .align = alClient},
      {.name = "Panel2", .type = typeid(TPanel), .parent = "Panel1", .align = alTop, .color = clMoneyGreen,
       .bevelOuter = bvNone, .border = bsSingle},
      {.name = "LabelSite", .type = typeid(TLabel), .parent = "Panel2", .caption = "Home site", .font = link,
       .transparent = true, .hint = "go to zindleclock.example.org", .cursor = crHandPoint, .events = "OnClick"},
      {.name = "LabelMail", .type = typeid(TLabel), .parent = "Panel2", .caption = "send E-Mail", .font = link,
       .transparent = true, .hint = "send E-Mail", .cursor = crHandPoint, .events = "OnClick"},
      {.name = "Label1", .type = typeid(TLabel), .parent = "Panel2",
       .caption = "Download more screensavers from our home page",
       .font = {"MS Sans Serif", -13, clGradientActiveCaption, false, false}, .transparent = true,
       .hint = "go to home page", .cursor = crHandPoint, .events = "OnClick"},
      {.name = "Panel3", .type = typeid(TPanel), .parent = "Panel1", .align = alClient, .bevelInner = bvRaised},
      {.name = "GroupBox1", .type = typeid(TGroupBox), .parent = "Panel3", .caption = "Settings"},
      {.name = "Label3", .type = typeid(TLabel), .parent = "GroupBox1", .caption = "Your 3D text on the clock",
       .font = {"MS Sans Serif", -11, clWindowText, true, false}},
      {.name = "EditText", .type = typeid(TEdit), .parent = "GroupBox1", .events = "OnKeyDown OnKeyPress"},
      {.name = "Button1", .type = typeid(TButton), .parent = "GroupBox1", .caption = "Save", .hint = "save text",
       .cursor = crHandPoint, .events = "OnClick"},
      {.name = "BitBtn3", .type = typeid(TBitBtn), .parent = "GroupBox1", .caption = "OK", .cursor = crHandPoint,
       .events = "OnClick", .isDefault = true, .pressResult = mrOk, .kind = bkOK},
      {.name = "BitBtn2", .type = typeid(TBitBtn), .parent = "GroupBox1", .caption = "Cancel", .cursor = crHandPoint,
       .events = "OnClick"},
      {.name = "Button2", .type = typeid(TButton), .parent = "Panel3", .caption = "Close", .cursor = crHandPoint,
       .events = "OnClick"},
  };
  TFormConfig& f = CreateDialog();
  for (const TControlRow& r : rows) {
    SCOPED_TRACE(r.name);
    auto* c = dynamic_cast<TControl*>(f.FindComponent(r.name));
    ASSERT_NE(c, nullptr);
    // Compares the exact class; a dynamic_cast would accept a derived class too.
    EXPECT_EQ(typeid(*c), r.type);
    ASSERT_NE(c->Parent(), nullptr);
    EXPECT_EQ(c->Parent()->Name, r.parent);
    EXPECT_EQ(c->Align, r.align);
    EXPECT_EQ(c->Caption, r.caption);
    // The font in effect is compared, so a control that takes over its parent's font can be
    // checked against the row's default.
    const TFont& font = c->EffectiveFont();
    EXPECT_EQ(font.Name, r.font.Name);
    EXPECT_EQ(font.Height, r.font.Height);
    EXPECT_EQ(font.Color, r.font.Color);
    EXPECT_EQ(font.Bold, r.font.Bold);
    EXPECT_EQ(font.Underline, r.font.Underline);
    EXPECT_EQ(c->Color, r.color);
    EXPECT_EQ(c->Transparent, r.transparent);
    EXPECT_EQ(c->Hint, r.hint);
    EXPECT_EQ(c->Cursor, r.cursor);
    EXPECT_EQ(BoundEvents(*c), r.events);
    EXPECT_TRUE(c->Visible());
    // Bevels, button roles and kinds exist on some classes only, so the casts choose which of the
    // remaining columns apply.
    if (auto* panel = dynamic_cast<TPanel*>(c)) {
      EXPECT_EQ(panel->BevelOuter, r.bevelOuter);
      EXPECT_EQ(panel->BevelInner, r.bevelInner);
      EXPECT_EQ(panel->BorderStyle, r.border);
    }
    if (auto* button = dynamic_cast<TButton*>(c)) {
      EXPECT_EQ(button->Default, r.isDefault);
      EXPECT_EQ(button->Cancel, r.cancels);  // none: Escape presses nothing
      EXPECT_EQ(button->PressResult(), r.pressResult);
    }
    if (auto* bitButton = dynamic_cast<TBitBtn*>(c)) {
      EXPECT_EQ(bitButton->Kind, r.kind);
    }
  }
  // The rows compare parents by name; this checks that the outermost panel sits on this very form.
  EXPECT_EQ(f.Panel1->Parent(), &f);
}

// The OK and Cancel bit-buttons lie below the group box's lower edge: clipped out of sight, yet
// Tab and Enter reach them.
TEST_F(SettingsDialog, BitButtonsLieOutOfSightBelowTheGroupBox) {
  TFormConfig& f = CreateDialog();
  for (TControl* button : {static_cast<TControl*>(f.BitBtn3), static_cast<TControl*>(f.BitBtn2)}) {
    SCOPED_TRACE(button->Name);
    EXPECT_EQ(button->Parent(), f.GroupBox1);
    EXPECT_TRUE(button->Visible());
    // Top counts from the parent's upper edge, so a value equal to the parent's height already
    // puts the whole button past the lower edge. The buttons must stay Visible all the same, as
    // they keep their places in the focus order.
    EXPECT_GE(button->Top, f.GroupBox1->Height);
  }
}

TEST_F(SettingsDialog, HomeSiteHintNamesTheHomePagesDomain) {
  const std::string hint = CreateDialog().LabelSite->Hint;
  // Searching backwards from position 0 can match at the start only. The assertion also protects
  // substr(6) below, which throws on a text shorter than the six characters of "go to ".
  ASSERT_EQ(hint.rfind("go to ", 0), 0u);
  // The slashes before the name and the slash after it make the whole host name match, not just a
  // part of it.
  EXPECT_NE(std::string(kMakerHomePage).find("://" + hint.substr(6) + "/"), std::string::npos);
}

TEST_F(SettingsDialog, CancelPictureIsA16By16Png) {
  const std::string glyph = CreateDialog().BitBtn2->GlyphResource;
  const std::string_view bytes = EmbeddedResource(glyph);
  ASSERT_FALSE(bytes.empty()) << glyph;
  const auto path = home.Root() / glyph;
  // ReadPng takes a path, so the picture is written to the private home. The temporary stream
  // closes at the end of this statement, which leaves the file complete before it is read.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(ReadPng(path.string(), &width, &height, &rgba, &error)) << error;
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_TRUE(FormConfig->BitBtn3->GlyphResource.empty());  // the toolkit's OK picture
}

// Tab from the field goes to Cancel and OK, both out of sight, before it reaches Save and Close.
TEST_F(SettingsDialog, FocusRunsFromTheFieldThroughTheHiddenButtons) {
  TFormConfig& f = CreateDialog();
  const std::vector<TControl*> expected = {f.EditText, f.BitBtn2, f.BitBtn3, f.Button1, f.Button2};
  EXPECT_EQ(f.FocusOrder(), expected);
}

// ---- Typing, through the real window system -------------------------------------------------

// The window-system backend on a private X server, installed once for this test program.
TBackend* WindowSystem() {
  // The static is set up by the first call alone. Later calls get the same pointer, and after a
  // failed installation they get null again without another try.
  static TBackend* installed = [] {
    std::string error;
    return InstallPlatformBackend(&error) ? &Backend() : nullptr;
  }();
  return installed;
}

// A key as the X server delivers it to a window: FL_KEYBOARD with the key's text.
void TypeKey(Fl_Window& window, int key, const std::string& text, int state = 0) {
  Fl::e_keysym = key;
  // Only the pointer is stored, not the characters, so text must live until Fl::handle returns.
  Fl::e_text = const_cast<char*>(text.c_str());
  Fl::e_length = int(text.size());
  Fl::e_state = state;
  Fl::handle(FL_KEYBOARD, &window);
  // These fields are global to FLTK. They are reset so that no later event sees a pointer to a
  // string that is gone, or a Shift key still held.
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
  Fl::e_state = 0;
}

// Sends one key for each byte, so the text must be ASCII; a UTF-8 letter would arrive in pieces.
void TypeText(Fl_Window& window, const std::string& text) {
  for (char c : text) {
    // A capital or one of the listed signs is sent with Shift: "T" goes out as key t with the text
    // "T" and FL_SHIFT, while a comma goes without it. The casts matter because the character
    // functions are undefined for negative values.
    const bool shifted = std::isupper(static_cast<unsigned char>(c)) || std::strchr("!?:\"", c);
    TypeKey(window, std::tolower(static_cast<unsigned char>(c)), std::string(1, c), shifted ? FL_SHIFT : 0);
  }
}

// The field's key handlers let every key through: characters, and the editing keys as well.
TEST_F(SettingsDialog, KeysTypedIntoTheFieldReachItUnchanged) {
  REQUIRE_XVFB();
  TBackend* windowSystem = WindowSystem();
  ASSERT_NE(windowSystem, nullptr);
  // SetUp has put the fake backend in place, and WindowSystem installs the real one in its first
  // call only, so it is chosen here explicitly. This must come before the dialog is created and
  // shown.
  SetBackend(windowSystem);
  WriteTitleText("stored text");
  TFormConfig& f = CreateDialog();
  f.Show();
  // Showing a window takes an exchange with the X server; these rounds let its events arrive
  // before keys are sent.
  for (int i = 0; i < 5; ++i) Backend().ProcessEvents(0.01);
  // The cast relies on the window-system backend chosen above, which gives the form an FLTK peer.
  Fl_Window& window = dynamic_cast<TFltkFormPeer*>(f.FormPeer())->FormWindow();

  TypeText(window, "Tick, tock: 12 O'clock!?");  // over the selected stored text
  // Removes the question mark, so the text ends in "clock!".
  TypeKey(window, FL_BackSpace, "\b");
  TypeKey(window, FL_Home, "");
  TypeText(window, "3D ");
  TypeKey(window, FL_End, "");
  // From the end, two steps left pass the exclamation mark and the k. The k typed next lands
  // between c and k and gives "clockk!", which shows that the arrow keys moved the caret.
  TypeKey(window, FL_Left, "");
  TypeKey(window, FL_Left, "");
  TypeText(window, "k");
  EXPECT_EQ(f.EditText->Text(), "3D Tick, tock: 12 O'clockk!");
  // The form previews keys, so this also checks that no key closed the dialog.
  EXPECT_EQ(f.ModalResult, mrNone);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(StoredText(), "stored text");  // typing stores nothing
  f.Hide();
}

// ---- Reading the stored text ----------------------------------------------------------------

TEST_F(SettingsDialog, FieldShowsTheDefaultWhenNothingIsStored) {
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.EditText->Text(), "Your 3D text on the clock");
  EXPECT_EQ(f.EditText->Text(), f.Label3->Caption);
  // Creating the dialog made the key but no value, so the default is shown without being stored.
  EXPECT_TRUE(SettingsKeyExists());
  EXPECT_EQ(StoredValue(), std::nullopt);
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, FieldShowsTheStoredTextAsStored) {
  {
    // The inner block closes this registry object before the dialog opens the same key.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    // Written past the store, since WriteTitleText would trim the blanks this test is about.
    registry.WriteString(kTitleValueName, "  Tick tock  ");
  }
  EXPECT_EQ(CreateDialog().EditText->Text(), "  Tick tock  ");
}

TEST_F(SettingsDialog, ValueOfTheWrongTypeShowsAnErrorAndLeavesTheFieldEmpty) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    // Stores a number under the title's name, a type the store refuses to read as text.
    registry.WriteInteger(kTitleValueName, 7);
  }
  TFormConfig& f = CreateDialog();
  // The message comes from creating the dialog, before any modal run. The assertion keeps the
  // index below within bounds.
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "Invalid data type for 'Text'");
  EXPECT_EQ(backend.Messages[0].Caption, app.Title);
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(f.EditText->Text(), "");
  // The dialog still opens and closes as usual.
  EXPECT_EQ(RunDialog({[&] { Press(*f.Button2); }}), mrCancel);
}

// ---- Saving and closing ---------------------------------------------------------------------

TEST_F(SettingsDialog, SaveStoresTheTrimmedTextAndTheFieldKeepsTheBlanks) {
  TFormConfig& f = CreateDialog();
  // Blanks, a tab and a line break at the ends are trimmed, while the two blanks between the words
  // stay.
  const std::string typed = " \t Two  words \n ";
  const TModalResult result = RunDialog({[&] {
                                           f.EditText->SetText(typed);
                                           Press(*f.Button1);
                                         },
                                         [&] {
                                           EXPECT_EQ(f.ModalResult, mrNone);  // still open
                                           EXPECT_EQ(f.EditText->Text(), typed);
                                           EXPECT_EQ(StoredText(), "Two  words");
                                           Press(*f.Button2);
                                         }});
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(StoredText(), "Two  words");  // closing keeps what was saved
  EXPECT_TRUE(backend.Messages.empty());
}

// The value is checked right after each press, within the same step, so saving must not wait for
// the dialog to close.
TEST_F(SettingsDialog, SavingTwiceStoresEachTimeAndShowsNothing) {
  TFormConfig& f = CreateDialog();
  RunDialog({[&] {
               f.EditText->SetText("first");
               Press(*f.Button1);
               EXPECT_EQ(StoredText(), "first");
             },
             [&] {
               f.EditText->SetText("second");
               Press(*f.Button1);
               EXPECT_EQ(StoredText(), "second");
             },
             [&] { f.Close(); }});
  EXPECT_EQ(StoredText(), "second");
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, SaveOnAReadOnlyRegistryShowsTheErrorAndKeepsTheDialogOpen) {
  WriteTitleText("old");
  // Needs the title stored above, which created the file. The folder stays writable, so the test
  // also demands that the registry respects the file's own permission and does not simply replace
  // the file.
  ASSERT_EQ(chmod(RegistryFile().c_str(), 0444), 0);
  TFormConfig& f = CreateDialog();
  const TModalResult result = RunDialog({[&] {
                                           f.EditText->SetText("new");
                                           Press(*f.Button1);
                                         },
                                         [&] {
                                           EXPECT_EQ(f.ModalResult, mrNone);
                                           EXPECT_EQ(f.EditText->Text(), "new");
                                           Press(*f.Button2);
                                         }});
  EXPECT_EQ(result, mrCancel);
  // Exactly one message: opening the dialog on the read-only file and closing it again add none.
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "Failed to set data for 'Text'");
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(StoredText(), "old");
}

TEST_F(SettingsDialog, OkEndsTheRunWithOkAndStoresNothingButTheKey) {
  TFormConfig& f = CreateDialog();
  // Take the key away after the dialog read it, to see the OK button make it again.
  ASSERT_TRUE(std::filesystem::remove(RegistryFile()));
  // Makes sure the key is really gone, so that finding it after the run proves it was made anew.
  ASSERT_FALSE(SettingsKeyExists());
  const TModalResult result = RunDialog({[&] {
    f.EditText->SetText("typed, never saved");
    Press(*f.BitBtn3);
  }});
  EXPECT_EQ(result, mrOk);
  EXPECT_TRUE(SettingsKeyExists());
  // OK gives up the typed text just as Cancel does; storing it takes a press of Save.
  EXPECT_EQ(StoredValue(), std::nullopt);
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, EveryWayOfClosingGivesCancelAndStoresNothing) {
  const std::pair<const char*, std::function<void(TFormConfig&)>> closers[] = {
      {"Close button", [](TFormConfig& f) { Press(*f.Button2); }},
      {"hidden Cancel button", [](TFormConfig& f) { Press(*f.BitBtn2); }},
      {"close box", [](TFormConfig& f) { f.Close(); }},
  };
  for (const auto& [way, close] : closers) {
    SCOPED_TRACE(way);
    WriteTitleText("kept");
    TFormConfig& f = CreateDialog();  // a fresh dialog for each way
    const TModalResult result = RunDialog({[&] {
      f.EditText->SetText("typed, never saved");
      close(f);
    }});
    // Both buttons have a press result of mrNone in the layout, so their mrCancel must come from
    // the click handlers. OK differs: its mrOk is set on the button itself.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(StoredText(), "kept");
  }
  EXPECT_TRUE(backend.Messages.empty());
}

// Each link is pressed in a step of its own, so the following step shows that opening an address
// left the dialog open.
TEST_F(SettingsDialog, LinksOpenTheMailAndHomePageAddresses) {
  TFormConfig& f = CreateDialog();
  RunDialog({[&] { Press(*f.LabelMail); }, [&] { Press(*f.LabelSite); }, [&] { Press(*f.Label1); },
             [&] {
               EXPECT_EQ(f.ModalResult, mrNone);
               f.Close();
             }});
  const std::vector<std::string> expected = {"mailto:zindleclock@example.org", "https://zindleclock.example.org/",
                                             "https://zindleclock.example.org/"};
  // Compares the whole list: one address for each press, in order. The home page appears twice
  // because two labels lead to it.
  EXPECT_EQ(system.OpenedAddresses, expected);
  EXPECT_TRUE(backend.Messages.empty());
}

// The field and the store take at most 1000 characters: a longer stored title shows its first
// 1000, and Save stores those, while the stored title stays until Save is pressed.
TEST_F(SettingsDialog, ALongTitleFillsTheFieldWithItsFirstThousandCharacters) {
  std::string text(70000, 'x');
  // Every seventh character becomes a changing letter: a at 0, h at 7, o at 14, v at 21, c at 28.
  // A shifted or wrongly chosen part would not compare equal, as it could with a run of the same
  // letter.
  for (size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 26);
  {
    // Another program stored the long title.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    // WriteTitleText would cut the text to 1000 characters, so the registry is written directly.
    registry.WriteString(kTitleValueName, text);
  }
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.EditText->MaxLength, 1000);  // what the toolkit's field holds it to
  EXPECT_EQ(f.EditText->Text(), text.substr(0, 1000));
  RunDialog({[&] {
               EXPECT_EQ(StoredText(), text);  // opening rewrote nothing
               Press(*f.Button1);
             },
             [&] { f.Close(); }});
  EXPECT_TRUE(backend.Messages.empty());
  // The rest of the long title is lost at this point, by the press of Save and not by closing.
  EXPECT_EQ(StoredText(), text.substr(0, 1000));
}

// Here the long text comes from SetText and not from the registry. The test checks what ends up
// stored and leaves open whether the field or the store makes the cut.
TEST_F(SettingsDialog, AHundredThousandCharacterTextPutInTheFieldSavesItsFirstThousand) {
  TFormConfig& f = CreateDialog();
  std::string text(100000, 'x');
  for (size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 26);
  RunDialog({[&] {
               f.EditText->SetText(text);
               Press(*f.Button1);
             },
             [&] { f.Close(); }});
  EXPECT_TRUE(backend.Messages.empty());
  std::optional<TRegValue> value = StoredValue();
  ASSERT_TRUE(value);
  // The letters take one byte each, so 1000 characters and the terminating zero make 1001 bytes.
  EXPECT_EQ(value->Data.size(), 1000 + 1);
  EXPECT_EQ(ReadTitleText(), text.substr(0, 1000));
}

}  // namespace

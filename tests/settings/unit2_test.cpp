// The settings dialog: its stored layout, and what its handlers do to the stored title text,
// run against the real registry file in a private home folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <typeinfo>

#include "EmbeddedResources.h"
#include "FakeDesktop.h"
#include "PngFile.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "Unit2.h"

namespace {

class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(&backend);
    SetSystem(&system);
  }
  void TearDown() override {
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  ~SettingsDialog() override { FormConfig = nullptr; }

  TFormConfig& CreateDialog() {
    app.CreateForm(FormConfig);
    return *FormConfig;
  }
  // Shows the dialog modally; the steps play while it is open.
  TModalResult RunDialog(std::vector<std::function<void()>> steps) {
    for (auto& step : steps) backend.Script.push_back(std::move(step));
    const TModalResult result = FormConfig->ShowModal();
    EXPECT_TRUE(backend.Script.empty()) << "the dialog closed before the script ended";
    return result;
  }

  std::filesystem::path RegistryFile() const { return home.Config() / "zindleclock" / "registry.reg"; }
  // The raw value "Text", or nullopt when it (or the key) is absent.
  std::optional<TRegValue> StoredValue() const {
    TRegistry registry;
    TRegValue value;
    if (!registry.OpenKeyReadOnly(kSettingsKeyPath) || !registry.GetData(kTitleValueName, value)) return std::nullopt;
    return value;
  }
  std::optional<std::string> StoredText() const {
    std::optional<TRegValue> value = StoredValue();
    if (!value) return std::nullopt;
    EXPECT_EQ(value->Type, REG_SZ);
    return std::string(value->Data.begin(), value->Data.end() - (value->Data.empty() ? 0 : 1));
  }
  bool SettingsKeyExists() const { return TRegistry().KeyExists(kSettingsKeyPath); }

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
    EXPECT_EQ(f.FindComponent(name), field) << name;
  }
  EXPECT_EQ(f.ComponentCount(), 13);
}

struct TControlRow {
  const char* name;
  const std::type_info& type;
  const char* parent;
  int left, top, width, height;
  TAlign align;
  const char* caption;
  const char* fontName;
  int fontHeight;
  TColor fontColor;
  bool bold, underline;
  TColor color;
  bool transparent;
  const char* hint;
  TCursor cursor;
};

TEST_F(SettingsDialog, ControlsMatchTheDesignedLayout) {
  const char* ms = "MS Sans Serif";
  const TControlRow rows[] = {
      {"Panel1", typeid(TPanel), "FormConfig", 0, 0, 442, 387, alClient, "", ms, -11, clWindowText, false, false,
       clBtnFace, false, "", crDefault},
      {"Panel2", typeid(TPanel), "Panel1", 1, 1, 440, 144, alTop, "", ms, -11, clWindowText, false, false,
       clMoneyGreen, false, "", crDefault},
      {"LabelSite", typeid(TLabel), "Panel2", 357, 17, 61, 16, alNone, "Home site", ms, -13, clNavy, false, true,
       clBtnFace, true, "go to zindleclock.example.org", crHandPoint},
      {"LabelMail", typeid(TLabel), "Panel2", 349, 44, 71, 16, alNone, "send E-Mail", ms, -13, clNavy, false, true,
       clBtnFace, true, "send E-Mail", crHandPoint},
      {"Label1", typeid(TLabel), "Panel2", 66, 101, 303, 16, alNone, "Download more screensavers from our home page",
       ms, -13, clGradientActiveCaption, false, false, clBtnFace, true, "go to home page", crHandPoint},
      {"Panel3", typeid(TPanel), "Panel1", 1, 145, 440, 241, alClient, "", ms, -11, clWindowText, false, false,
       clBtnFace, false, "", crDefault},
      {"GroupBox1", typeid(TGroupBox), "Panel3", 6, 9, 434, 89, alNone, "Settings", ms, -11, clWindowText, false,
       false, clBtnFace, false, "", crDefault},
      {"Label3", typeid(TLabel), "GroupBox1", 8, 24, 147, 13, alNone, "Your 3D text on the clock", ms, -11,
       clWindowText, true, false, clBtnFace, false, "", crDefault},
      {"EditText", typeid(TEdit), "GroupBox1", 8, 40, 313, 21, alNone, "", ms, -11, clWindowText, false, false,
       clBtnFace, false, "", crDefault},
      {"Button1", typeid(TButton), "GroupBox1", 344, 38, 75, 25, alNone, "Save", ms, -11, clWindowText, false, false,
       clBtnFace, false, "save text", crHandPoint},
      {"BitBtn3", typeid(TBitBtn), "GroupBox1", 13, 137, 100, 24, alNone, "OK", ms, -11, clWindowText, false, false,
       clBtnFace, false, "", crHandPoint},
      {"BitBtn2", typeid(TBitBtn), "GroupBox1", 132, 137, 100, 24, alNone, "Cancel", ms, -11, clWindowText, false,
       false, clBtnFace, false, "", crHandPoint},
      {"Button2", typeid(TButton), "Panel3", 188, 203, 75, 25, alNone, "Close", ms, -11, clWindowText, false, false,
       clBtnFace, false, "", crHandPoint},
  };
  TFormConfig& f = CreateDialog();
  for (const TControlRow& r : rows) {
    SCOPED_TRACE(r.name);
    auto* c = dynamic_cast<TControl*>(f.FindComponent(r.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(typeid(*c), r.type);
    ASSERT_NE(c->Parent(), nullptr);
    EXPECT_EQ(c->Parent()->Name, r.parent);
    EXPECT_EQ(c->Left, r.left);
    EXPECT_EQ(c->Top, r.top);
    EXPECT_EQ(c->Width, r.width);
    EXPECT_EQ(c->Height, r.height);
    EXPECT_EQ(c->Align, r.align);
    EXPECT_EQ(c->Caption, r.caption);
    const TFont& font = c->EffectiveFont();
    EXPECT_EQ(font.Name, r.fontName);
    EXPECT_EQ(font.Height, r.fontHeight);
    EXPECT_EQ(font.Color, r.fontColor);
    EXPECT_EQ(font.Bold, r.bold);
    EXPECT_EQ(font.Underline, r.underline);
    EXPECT_EQ(c->Color, r.color);
    EXPECT_EQ(c->Transparent, r.transparent);
    EXPECT_EQ(c->Hint, r.hint);
    EXPECT_EQ(c->Cursor, r.cursor);
    EXPECT_TRUE(c->Visible());
  }
  EXPECT_EQ(f.Panel1->Parent(), &f);
}

TEST_F(SettingsDialog, HomeSiteHintNamesTheHomePagesDomain) {
  const std::string hint = CreateDialog().LabelSite->Hint;
  ASSERT_EQ(hint.rfind("go to ", 0), 0u);
  EXPECT_NE(std::string(kMakerHomePage).find("://" + hint.substr(6) + "/"), std::string::npos);
}

TEST_F(SettingsDialog, PanelsHaveTheirBevelsAndBorders) {
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.Panel1->BevelOuter, bvRaised);
  EXPECT_EQ(f.Panel1->BevelInner, bvNone);
  EXPECT_EQ(f.Panel1->BorderStyle, bsNone);
  EXPECT_EQ(f.Panel2->BevelOuter, bvNone);
  EXPECT_EQ(f.Panel2->BevelInner, bvNone);
  EXPECT_EQ(f.Panel2->BorderStyle, bsSingle);
  EXPECT_EQ(f.Panel3->BevelOuter, bvRaised);
  EXPECT_EQ(f.Panel3->BevelInner, bvRaised);
  EXPECT_EQ(f.Panel3->BorderStyle, bsNone);
}

TEST_F(SettingsDialog, OnlyTheOkButtonIsDefaultAndNoneCancels) {
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.BitBtn3->Kind, bkOK);
  EXPECT_EQ(f.BitBtn3->ModalResult, mrOk);
  EXPECT_EQ(f.BitBtn2->Kind, bkCustom);
  EXPECT_EQ(f.BitBtn2->ModalResult, mrNone);
  for (TButton* b : {f.Button1, f.Button2}) EXPECT_EQ(b->ModalResult, mrNone) << b->Name;
  for (TButton* b : std::initializer_list<TButton*>{f.BitBtn2, f.BitBtn3, f.Button1, f.Button2}) {
    EXPECT_EQ(b->Default, b == f.BitBtn3) << b->Name;
    EXPECT_FALSE(b->Cancel) << b->Name;  // Escape presses nothing
  }
}

TEST_F(SettingsDialog, CancelPictureIsA16By16Png) {
  const std::string glyph = CreateDialog().BitBtn2->GlyphResource;
  const std::string_view bytes = EmbeddedResource(glyph);
  ASSERT_FALSE(bytes.empty()) << glyph;
  const auto path = home.Root() / glyph;
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(ReadPng(path.string(), &width, &height, &rgba, &error)) << error;
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_TRUE(FormConfig->BitBtn3->GlyphResource.empty());  // the toolkit's OK picture
}

TEST_F(SettingsDialog, FocusRunsFromTheFieldThroughTheHiddenButtons) {
  TFormConfig& f = CreateDialog();
  const std::vector<TControl*> expected = {f.EditText, f.BitBtn2, f.BitBtn3, f.Button1, f.Button2};
  EXPECT_EQ(f.FocusOrder(), expected);
}

TEST_F(SettingsDialog, HandlersAreBoundByTheLayout) {
  TFormConfig& f = CreateDialog();
  EXPECT_TRUE(f.OnCreate);
  for (TControl* c : std::initializer_list<TControl*>{f.Button1, f.Button2, f.BitBtn2, f.BitBtn3, f.LabelMail,
                                                      f.LabelSite, f.Label1})
    EXPECT_TRUE(c->OnClick) << c->Name;
  for (TControl* c : std::initializer_list<TControl*>{f.Panel1, f.Panel2, f.Panel3, f.GroupBox1, f.Label3,
                                                      f.EditText})
    EXPECT_FALSE(c->OnClick) << c->Name;
  // The key handlers let every key through unchanged.
  ASSERT_TRUE(f.EditText->OnKeyDown);
  ASSERT_TRUE(f.EditText->OnKeyPress);
  int key = 13;
  f.EditText->OnKeyDown(f.EditText, key, ssShift);
  EXPECT_EQ(key, 13);
  char typed = 'x';
  f.EditText->OnKeyPress(f.EditText, typed);
  EXPECT_EQ(typed, 'x');
}

// ---- Reading the stored text ----------------------------------------------------------------

TEST_F(SettingsDialog, FieldShowsTheDefaultWhenNothingIsStored) {
  TFormConfig& f = CreateDialog();
  EXPECT_EQ(f.EditText->Text(), "Your 3D text on the clock");
  EXPECT_EQ(f.EditText->Text(), f.Label3->Caption);
  EXPECT_TRUE(SettingsKeyExists());
  EXPECT_EQ(StoredValue(), std::nullopt);
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, FieldShowsTheStoredTextAsStored) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    registry.WriteString(kTitleValueName, "  Tick tock  ");
  }
  EXPECT_EQ(CreateDialog().EditText->Text(), "  Tick tock  ");
}

TEST_F(SettingsDialog, ValueOfTheWrongTypeShowsAnErrorAndLeavesTheFieldEmpty) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKeyPath, true));
    registry.WriteInteger(kTitleValueName, 7);
  }
  TFormConfig& f = CreateDialog();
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
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "Failed to set data for 'Text'");
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(StoredText(), "old");
}

TEST_F(SettingsDialog, OkEndsTheRunWithOkAndStoresNothingButTheKey) {
  TFormConfig& f = CreateDialog();
  // Take the key away after the dialog read it, to see the OK button make it again.
  ASSERT_TRUE(std::filesystem::remove(RegistryFile()));
  ASSERT_FALSE(SettingsKeyExists());
  const TModalResult result = RunDialog({[&] {
    f.EditText->SetText("typed, never saved");
    Press(*f.BitBtn3);
  }});
  EXPECT_EQ(result, mrOk);
  EXPECT_TRUE(SettingsKeyExists());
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
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(StoredText(), "kept");
  }
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, LinksOpenTheMailAndHomePageAddresses) {
  TFormConfig& f = CreateDialog();
  RunDialog({[&] { Press(*f.LabelMail); }, [&] { Press(*f.LabelSite); }, [&] { Press(*f.Label1); },
             [&] {
               EXPECT_EQ(f.ModalResult, mrNone);
               f.Close();
             }});
  const std::vector<std::string> expected = {"mailto:zindleclock@example.org", "https://zindleclock.example.org/",
                                             "https://zindleclock.example.org/"};
  EXPECT_EQ(system.OpenedAddresses, expected);
  EXPECT_TRUE(backend.Messages.empty());
}

TEST_F(SettingsDialog, AHundredThousandCharacterTextSaves) {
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
  EXPECT_EQ(value->Data.size(), text.size() + 1);
  EXPECT_EQ(ReadTitleText(), text);
}

}  // namespace

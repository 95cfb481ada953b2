/*
 * Builds the settings dialog from a stored layout and moves the title text between its edit field
 * and the settings store. The constructor first gives the reader the handlers and control fields
 * by name, then lets it read the layout, and only afterwards touches a control. Later the handlers
 * do the work, with the field's text as the only unsaved state.
 */
#include "Unit2.h"

#include "EmbeddedResources.h"
#include "Exceptions.h"
#include "FormReader.h"
#include "SettingsStore.h"
#include "System.h"

// The closing handlers go through this pointer, not through this, so it must point to the dialog
// before they run.
TFormConfig* FormConfig = nullptr;

TFormConfig::TFormConfig(TComponent* owner) : TForm(owner) {
  TFormReader reader;
  reader.AddHandler("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
  reader.AddHandler("Button1Click", TNotifyEvent([this](TObject* s) { Button1Click(s); }));
  reader.AddHandler("BitBtn3Click", TNotifyEvent([this](TObject* s) { BitBtn3Click(s); }));
  reader.AddHandler("BitBtn2Click", TNotifyEvent([this](TObject* s) { BitBtn2Click(s); }));
  reader.AddHandler("Button2Click", TNotifyEvent([this](TObject* s) { Button2Click(s); }));
  reader.AddHandler("LabelMailClick", TNotifyEvent([this](TObject* s) { LabelMailClick(s); }));
  reader.AddHandler("LabelSiteClick", TNotifyEvent([this](TObject* s) { LabelSiteClick(s); }));
  reader.AddHandler("EditTextKeyDown",
                    TKeyEvent([this](TObject* s, int& key, TShiftState shift) { EditTextKeyDown(s, key, shift); }));
  reader.AddHandler("EditTextKeyPress", TKeyPressEvent([this](TObject* s, char& key) { EditTextKeyPress(s, key); }));
  reader.AddField("Panel1", Panel1);
  reader.AddField("Panel3", Panel3);
  reader.AddField("GroupBox1", GroupBox1);
  reader.AddField("BitBtn2", BitBtn2);
  reader.AddField("BitBtn3", BitBtn3);
  reader.AddField("EditText", EditText);
  reader.AddField("Label3", Label3);
  reader.AddField("Button1", Button1);
  reader.AddField("Button2", Button2);
  reader.AddField("Panel2", Panel2);
  reader.AddField("LabelMail", LabelMail);
  reader.AddField("Label1", Label1);
  reader.AddField("LabelSite", LabelSite);

  // An empty result counts as a missing layout, which gets a message of its own.
  const std::string_view layout = EmbeddedResource("Unit2.form");
  if (layout.empty()) throw Exception("The settings dialog's layout \"Unit2.form\" is missing");
  if (std::string error; !reader.Read(layout, *this, "TFormConfig", &error))
    throw Exception("The settings dialog's layout \"Unit2.form\" is damaged: " + error);
  // Must follow the read: until then EditText is null.
  EditText->MaxLength = int(kMaxTitleLength);
}

// A stored title of 1200 characters arrives here as its first 1000, and saving then replaces the
// longer one.
void TFormConfig::FormCreate(TObject*) { EditText->SetText(ReadTitleText()); }

// The field isn't refreshed: "  Hi " is stored as "Hi" but stays as typed.
void TFormConfig::Button1Click(TObject*) { WriteTitleText(EditText->Text()); }

void TFormConfig::BitBtn3Click(TObject*) { EnsureSettingsKey(); }

void TFormConfig::BitBtn2Click(TObject*) { FormConfig->Close(); }

void TFormConfig::Button2Click(TObject*) { FormConfig->Close(); }

void TFormConfig::LabelMailClick(TObject*) { System().ShellOpen(kMakerMailLink); }

void TFormConfig::LabelSiteClick(TObject*) { System().ShellOpen(kMakerHomePage); }

void TFormConfig::EditTextKeyDown(TObject*, int&, TShiftState) {}

void TFormConfig::EditTextKeyPress(TObject*, char&) {}

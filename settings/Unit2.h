// The settings dialog: shows the stored title text, saves an edited one, and opens the maker's
// mail and home-page links. Its layout is the stored description "Unit2.form"; the controls and
// the bindings of their events to the handlers below come from there.
#pragma once

#include "Forms.h"

// Addresses of the links; placeholders of the project, not anyone's real address.
inline constexpr char kMakerMailLink[] = "mailto:zindleclock@example.org";
inline constexpr char kMakerHomePage[] = "https://zindleclock.example.org/";

class TFormConfig : public TForm {
 public:
  // Builds the dialog from its stored layout; raises Exception when the layout can't be read.
  explicit TFormConfig(TComponent* owner);

  // The controls, owned by the form.
  TPanel* Panel1 = nullptr;
  TPanel* Panel3 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TBitBtn* BitBtn3 = nullptr;
  TEdit* EditText = nullptr;
  TLabel* Label3 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* LabelMail = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* LabelSite = nullptr;

  // Event handlers. Registry errors of the settings store are left to the toolkit's error box.
  void FormCreate(TObject* sender);         // fills the text field from the store
  void Button1Click(TObject* sender);       // Save: stores the field's text (trimmed by the store)
  void BitBtn3Click(TObject* sender);       // OK: the button has ended the modal run already
  void BitBtn2Click(TObject* sender);       // Cancel: closes the dialog, storing nothing
  void Button2Click(TObject* sender);       // Close: the same
  void LabelMailClick(TObject* sender);     // opens the mail link
  void LabelSiteClick(TObject* sender);     // opens the home page
  void EditTextKeyDown(TObject* sender, int& key, TShiftState shift);  // keys pass unchanged
  void EditTextKeyPress(TObject* sender, char& key);                   // keys pass unchanged
};

// The single dialog, created through the application object in settings mode.
extern TFormConfig* FormConfig;

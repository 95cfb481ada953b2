// Reading stored form layouts: controls, fonts, bindings and fields, and clear messages for
// layouts that are at fault.
#include <gtest/gtest.h>

#include <array>

#include "FormReader.h"

namespace {

// What a read says: empty when the layout read, otherwise its message (which a failed read must
// give).
std::string ReadError(TFormReader& reader, std::string_view text, TForm& form, const std::string& formClass) {
  // A successful read gives an empty string whatever Read may have put in error, so comparing the
  // result with "" tests the return value alone. A read that fails without a message is caught
  // here, since it would otherwise look the same as success to the caller.
  std::string error;
  if (reader.Read(text, form, formClass, &error)) return {};
  EXPECT_NE(error, "") << "a failed read says nothing";
  return error;
}

// The counterpart of ReadError for the free function, which is given neither a reader nor an
// expected form class. The handlers and the TTicker class that the fixture below registers
// therefore play no part in these reads.
std::string DescriptionError(TForm& form, std::string_view text) {
  std::string error;
  if (ReadFormDescription(form, text, &error)) return {};
  EXPECT_NE(error, "") << "a failed read says nothing";
  return error;
}

// A non-visual component of a form's own, as the main window has.
class TTicker : public TComponent {
 public:
  using TComponent::TComponent;
  // Set by a "Rate = 60" line through the property callback that the fixture registers; it stays 0
  // when the layout doesn't mention it.
  int Rate = 0;
  TNotifyEvent OnTick;
};

// Each test gets a new reader and an empty form. The two handlers have different event types on
// purpose: a layout that binds Clicked to OnKeyPress, or KeyPressed to OnCreate, must be refused,
// and the fault table relies on that.
class FormReading : public ::testing::Test {
 protected:
  FormReading() {
    reader.AddHandler("Clicked", TNotifyEvent([this](TObject* sender) { clicked = sender; }));
    reader.AddHandler("KeyPressed", TKeyPressEvent([](TObject*, char& key) { key = 'k'; }));
    // A class of the form's own needs two callbacks: one that creates the component and one that
    // takes its properties. The first ignores the parent control, as a ticker isn't visual and has
    // only an owner. The second answers false for a name it doesn't know, which comes out as
    // "unknown property of a TTicker"; even Left is refused that way.
    reader.AddClass(
        "TTicker", [](TComponent* owner, TWinControl*) { return new TTicker(owner); },
        [](TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
          // The cast holds because the creating callback above makes nothing but TTicker objects
          // for this class name.
          auto& ticker = static_cast<TTicker&>(c);
          if (p.Name == "Rate") r.Int(p, ticker.Rate);
          else if (p.Name == "OnTick") r.Event(p, ticker.OnTick);
          else return false;
          // True means only that the name was recognised. What Int and Event return is not passed
          // on here.
          return true;
        });
  }
  std::string Read(const std::string& body) {
    return ReadError(reader, "object Form1: TTestForm\n" + body + "end\n", form, "TTestForm");
  }
  // Gives null both for a missing name and for a component of another class. The check is an
  // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value, so
  // callers must assert the pointer themselves before using it.
  template <class T>
  T* Find(const char* name) {
    auto* c = dynamic_cast<T*>(form.FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  TFormReader reader;
  TForm form{nullptr};
  TObject* clicked = nullptr;
};

TEST_F(FormReading, BuildsNestedControlsWithTheirProperties) {
  ASSERT_EQ(Read(R"(  Caption = "Main ""window"""
  ClientWidth = 300
  BorderIcons = [biSystemMenu, biMaximize, biMinimize]
  BorderStyle = bsDialog
  object Box: TPanel
    Align = alTop
    Left = 2
    Top = 3
    Width = 200
    Height = 100
    BevelOuter = bvLowered
    BorderStyle = bsSingle
    Color = clMoneyGreen
    object Name: TEdit
      Text = "abc"
      TabOrder = 0
      Visible = False
      OnKeyPress = KeyPressed
    end
    object Link: TLabel
      Hint = "go"
      Cursor = crHandPoint
      Transparent = True
      OnClick = Clicked
    end
  end
)"),
            "");
  // The name comes from the layout's header line, not from a property.
  EXPECT_EQ(form.Name, "Form1");
  // Inside a quoted text a doubled quote stands for one, so "Main ""window""" reads as Main
  // "window".
  EXPECT_EQ(form.Caption, "Main \"window\"");
  EXPECT_EQ(form.ClientWidth, 300);
  // The layout lists biMaximize before biMinimize, so the order within the set must not matter.
  EXPECT_TRUE(form.BorderIconsMinMax);
  EXPECT_EQ(form.BorderStyle, bsDialog);
  auto* box = Find<TPanel>("Box");
  auto* name = Find<TEdit>("Name");
  auto* link = Find<TLabel>("Link");
  ASSERT_TRUE(box && name && link);
  // Nesting in the layout decides the parent, while the owner is the form at every depth. That is
  // why FindComponent on the form also finds the controls inside Box.
  EXPECT_EQ(box->Parent(), &form);
  EXPECT_EQ(name->Parent(), box);
  EXPECT_EQ(link->Parent(), box);
  EXPECT_EQ(box->Owner(), &form);
  EXPECT_EQ(link->Owner(), &form);
  EXPECT_EQ(box->Align, alTop);
  EXPECT_EQ((std::array{box->Left, box->Top, box->Width, box->Height}), (std::array{2, 3, 200, 100}));
  EXPECT_EQ(box->BevelOuter, bvLowered);
  EXPECT_EQ(box->BorderStyle, bsSingle);
  EXPECT_EQ(box->Color, clMoneyGreen);
  EXPECT_EQ(name->Text(), "abc");
  EXPECT_EQ(name->TabOrder, 0);
  EXPECT_FALSE(name->Visible());
  // The layout gives the label no TabOrder. The value -1 means it has no place in the focus order,
  // and a layout can't write it itself: the fault table has "TabOrder = -1" refused.
  EXPECT_EQ(link->TabOrder, -1);
  EXPECT_EQ(link->Hint, "go");
  EXPECT_EQ(link->Cursor, crHandPoint);
  EXPECT_TRUE(link->Transparent);

  // Calling the events shows that the names in the layout were bound to the handlers registered
  // with the reader, and not merely that something was assigned.
  ASSERT_TRUE(link->OnClick);
  link->OnClick(link);
  EXPECT_EQ(clicked, link);
  char key = 'a';
  name->OnKeyPress(name, key);
  EXPECT_EQ(key, 'k');
}

TEST_F(FormReading, OwnFontStartsFromTheParentsFont) {
  ASSERT_EQ(Read(R"(  Font.Name = "Arial"
  Font.Height = -20
  object Box: TGroupBox
    object Plain: TLabel
    end
    object Strong: TLabel
      Font.Style = [fsBold, fsUnderline]
    end
    object Navy: TButton
      Font.Color = clNavy
      ParentFont = True
    end
  end
)"),
            "");
  auto* plain = Find<TLabel>("Plain");
  auto* strong = Find<TLabel>("Strong");
  auto* navy = Find<TButton>("Navy");
  ASSERT_TRUE(plain && strong && navy);
  EXPECT_TRUE(plain->ParentFont);
  EXPECT_EQ(plain->EffectiveFont().Name, "Arial");
  EXPECT_FALSE(strong->ParentFont);
  EXPECT_EQ(strong->EffectiveFont().Name, "Arial");
  // Strong sets only a style, so its name and height must have been copied from the font in force
  // around it. Box sets no font, so that is the form's Arial at -20.
  EXPECT_EQ(strong->EffectiveFont().Height, -20);
  EXPECT_TRUE(strong->EffectiveFont().Bold && strong->EffectiveFont().Underline);
  // A later ParentFont = True takes the parent's font again.
  EXPECT_TRUE(navy->ParentFont);
  // Properties apply in the order written: clNavy is set first and then given up with the rest of
  // the own font. The form sets only a name and a height, so its colour is still clWindowText.
  EXPECT_EQ(navy->EffectiveFont().Color, clWindowText);
}

TEST_F(FormReading, ButtonKindBringsCaptionDefaultAndModalResult) {
  ASSERT_EQ(Read(R"(  object Ok: TBitBtn
    Kind = bkOK
  end
  object Renamed: TBitBtn
    Kind = bkCancel
    Caption = "Stop"
    ModalResult = mrNone
    Glyph = "stop.png"
  end
  object Plain: TButton
    Cancel = True
  end
)"),
            "");
  auto* ok = Find<TBitBtn>("Ok");
  auto* renamed = Find<TBitBtn>("Renamed");
  auto* plain = Find<TButton>("Plain");
  ASSERT_TRUE(ok && renamed && plain);
  // Kind alone fills in the caption, the default flag and the modal result.
  EXPECT_EQ(ok->Caption, "OK");
  EXPECT_TRUE(ok->Default);
  EXPECT_FALSE(ok->Cancel);
  EXPECT_EQ(ok->ModalResult, mrOk);
  // Lines after Kind override what it brought, one property at a time: the caption and the modal
  // result change, while the Cancel flag from bkCancel stays.
  EXPECT_EQ(renamed->Caption, "Stop");
  EXPECT_TRUE(renamed->Cancel);
  EXPECT_EQ(renamed->ModalResult, mrNone);
  EXPECT_EQ(renamed->GlyphResource, "stop.png");
  EXPECT_TRUE(plain->Cancel);
  EXPECT_FALSE(plain->Default);
}

TEST_F(FormReading, ClassesOfTheFormsOwnAndFields) {
  TTicker* ticker = nullptr;
  TLabel* label = nullptr;
  // Fields are registered by reference before the read, which then points them at the components
  // of the same name. The variables must therefore outlive the read.
  reader.AddField("Ticker1", ticker);
  reader.AddField("Label1", label);
  ASSERT_EQ(Read(R"(  object Ticker1: TTicker
    Rate = 60
    OnTick = Clicked
  end
  object Label1: TLabel
  end
)"),
            "");
  ASSERT_NE(ticker, nullptr);
  EXPECT_EQ(ticker->Rate, 60);
  EXPECT_TRUE(ticker->OnTick);
  EXPECT_EQ(label, form.FindComponent("Label1"));
}

TEST_F(FormReading, FieldsThatTheLayoutLacksOrCantFillAreReported) {
  TEdit* edit = nullptr;
  reader.AddField("Label1", edit);
  EXPECT_EQ(Read("  object Label1: TLabel\n  end\n"),
            "line 2: 'Label1' is a TLabel, which the form's field of that name can't hold");
  // A separate reader keeps the Label1 field registered above out of this case. A missing
  // component belongs to no line of the layout, so its message carries no line number.
  TButton* missing = nullptr;
  TFormReader second;
  second.AddField("Button1", missing);
  TForm other(nullptr);
  EXPECT_EQ(ReadError(second, "object F: TF\nend\n", other, "TF"), "the layout has no 'Button1' for the form's field of that name");
}

TEST_F(FormReading, FaultsAreNamedWithTheirLine) {
  struct TCase {
    const char* body;
    const char* error;
  };
  const TCase cases[] = {
      {"  object L: TLabel\n    Wobble = 1\n  end\n", "line 3: unknown property of a TLabel ('Wobble = 1')"},
      {"  object S: TSlider\n  end\n", "line 2: unknown class 'TSlider' of 'S'"},
      {"  object T: TTicker\n    Left = 1\n  end\n", "line 3: unknown property of a TTicker ('Left = 1')"},
      {"  object L: TLabel\n    Left = ten\n  end\n", "line 3: expected an integer ('Left = ten')"},
      {"  object L: TLabel\n    Caption = OK\n  end\n", "line 3: expected a quoted text ('Caption = OK')"},
      {"  object L: TLabel\n    Transparent = yes\n  end\n", "line 3: expected True or False ('Transparent = yes')"},
      {"  object L: TLabel\n    Color = clPink\n  end\n", "line 3: unknown colour ('Color = clPink')"},
      {"  object L: TLabel\n    Align = alMiddle\n  end\n", "line 3: unknown value ('Align = alMiddle')"},
      {"  object L: TLabel\n    Font.Style = [fsItalic]\n  end\n",
       "line 3: unknown font style 'fsItalic' ('Font.Style = [fsItalic]')"},
      {"  object L: TLabel\n    Font.Size = 8\n  end\n", "line 3: unknown font property ('Font.Size = 8')"},
      {"  object L: TLabel\n    Font.Charset = ANSI_CHARSET\n  end\n",
       "line 3: only DEFAULT_CHARSET is known ('Font.Charset = ANSI_CHARSET')"},
      {"  object L: TLabel\n    TabOrder = -1\n  end\n", "line 3: the focus order counts from 0 ('TabOrder = -1')"},
      {"  object L: TLabel\n    OnClick = Nobody\n  end\n", "line 3: no handler named 'Nobody' ('OnClick = Nobody')"},
      {"  object E: TEdit\n    OnKeyPress = Clicked\n  end\n",
       "line 3: handler 'Clicked' does not fit this event ('OnKeyPress = Clicked')"},
      {"  object P: TPanel\n    BorderStyle = bsDialog\n  end\n", "line 3: unknown value ('BorderStyle = bsDialog')"},
      {"  object L: TLabel\n    object M: TLabel\n    end\n  end\n", "line 3: a TLabel can't hold 'M'"},
      {"  object B: TButton\n    object M: TLabel\n    end\n  end\n", "line 3: a TButton can't hold 'M'"},
      {"  object L: TLabel\n  end\n  object L: TPanel\n  end\n", "line 4: a second component named 'L'"},
      {"  Align = alClient\n", "line 2: unknown property of the form ('Align = alClient')"},
      {"  TabOrder = 0\n", "line 2: unknown property of the form ('TabOrder = 0')"},
      {"  BorderIcons = [biMinimize]\n",
       "line 2: expected [biSystemMenu] or [biSystemMenu, biMinimize, biMaximize] ('BorderIcons = [biMinimize]')"},
      {"  OnCreate = KeyPressed\n", "line 2: handler 'KeyPressed' does not fit this event ('OnCreate = KeyPressed')"},
      {"  object L: TLabel\n", "line 3: object 'Form1' has no 'end'"},
  };
  for (const TCase& c : cases) {
    // Many bodies use the name L, so each case has its own form, where nothing left by an earlier
    // case can count as a duplicate.
    TForm fresh(nullptr);
    EXPECT_EQ(ReadError(reader, "object Form1: TTestForm\n" + std::string(c.body) + "end\n", fresh, "TTestForm"), c.error)
        << c.body;
  }
}

TEST(FormDescription, ReadsAnyFormOfBuiltInClassesWithPicturesDecoded) {
  TForm form(nullptr);
  ASSERT_EQ(DescriptionError(form, R"(object Main: TMainForm
  object Preview: TImage
    Picture = "gold.jpg"
  end
  object View: TGLSceneViewer
    Align = alClient
  end
end
)"),
            "");
  EXPECT_EQ(form.Name, "Main");
  auto* preview = dynamic_cast<TImage*>(form.FindComponent("Preview"));
  ASSERT_NE(preview, nullptr);
  // Checked before the buffer size, since an empty picture would also satisfy 0 * 0 * 3 == 0.
  EXPECT_GT(preview->PictureWidth, 0);
  EXPECT_GT(preview->PictureHeight, 0);
  EXPECT_EQ(preview->PictureRGB.size(), size_t(preview->PictureWidth) * size_t(preview->PictureHeight) * 3);
  // The layout's class name and the C++ class differ here: a TGLSceneViewer is built as a
  // TGLViewControl.
  EXPECT_NE(dynamic_cast<TGLViewControl*>(form.FindComponent("View")), nullptr);
}

TEST(FormDescription, PicturesThatCantBeShownAreNamedWithTheirLine) {
  TForm missing(nullptr);
  EXPECT_EQ(DescriptionError(missing, "object F: TF\n  object I: TImage\n    Picture = \"none.jpg\"\n  end\nend\n"),
            "line 3: no built-in picture of that name ('Picture = \"none.jpg\"')");
  TForm notJpeg(nullptr);
  const std::string error =
      DescriptionError(notJpeg, "object F: TF\n  object I: TImage\n    Picture = \"Unit1.scene\"\n  end\nend\n");
  // Only the start of the message is compared; whatever follows it is left open.
  EXPECT_EQ(error.rfind("line 3: Picture 'Unit1.scene' could not be decoded", 0), 0u) << error;
}

TEST_F(FormReading, LayoutMustHoldExactlyTheExpectedForm) {
  EXPECT_EQ(ReadError(reader, "", form, "TTestForm"), "the layout holds no form");
  EXPECT_EQ(ReadError(reader, "# only a comment\n", form, "TTestForm"), "the layout holds no form");
  EXPECT_EQ(ReadError(reader, "object F: TOther\nend\n", form, "TTestForm"), "line 1: the layout is of a TOther, not of a TTestForm");
  EXPECT_EQ(ReadError(reader, "object F: TTestForm\nend\nobject G: TTestForm\nend\n", form, "TTestForm"),
            "line 3: a layout holds one form only, and 'G' is a second one");
}

TEST_F(FormReading, ReaderCanBeUsedAgainAfterAFault) {
  EXPECT_NE(Read("  Wobble = 1\n"), "");
  // The second read gets a clean form, so only state kept in the reader could spoil it.
  TForm second(nullptr);
  EXPECT_EQ(ReadError(reader, "object Form2: TTestForm\n  Caption = \"ok\"\nend\n", second, "TTestForm"), "");
  EXPECT_EQ(second.Caption, "ok");
}

}  // namespace

// Shows forms of the window backend for checking it by eye and by script under X: every control
// kind in a dialog, an OpenGL view in a main window, the message box. Prints what the forms'
// events report, one line each, to standard output.
//
//   toolkit_demo dialog                     the controls in a modal dialog; prints the result
//   toolkit_demo gl [fullscreen] [parent=ID] [hide-pointer]
//                                           a spinning triangle; Escape or a key closes it
//   toolkit_demo message                    an error box over an animated window
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Forms.h"
#include "Platform.h"
#include "System.h"

namespace {

// Flushing after each line matters when a script reads through a pipe. Standard output is then
// usually block-buffered, and the script would otherwise see events late, or lose them if the
// process is killed.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string NameOf(TObject* sender) { return sender ? sender->Name : "?"; }

// A 40 x 30 picture: a red-to-blue gradient with a white frame.
void FillPicture(TImage& image) {
  // The size fields and the buffer go together: three bytes a pixel, rows packed without padding,
  // so pixel (x, y) starts at byte (y * 40 + x) * 3.
  image.PictureWidth = 40, image.PictureHeight = 30;
  image.PictureRGB.resize(40 * 30 * 3);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* p = &image.PictureRGB[size_t(y * 40 + x) * 3];
      // The frame is one pixel wide, so a control that cuts the picture visibly loses a side of
      // it.
      const bool frame = x == 0 || y == 0 || x == 39 || y == 29;
      // The steps of 6 stay within a byte across the row. The last column inside the frame, x =
      // 38, gives red 255 - 228 = 27 and blue 228.
      p[0] = frame ? 255 : std::uint8_t(255 - x * 6);
      p[1] = frame ? 255 : 40;
      p[2] = frame ? 255 : std::uint8_t(x * 6);
    }
}

// Creates a control with the form as owner and `parent` as the container it sits in, so the bounds
// are relative to that parent. The pointer returned is for setting further properties, and callers
// here don't delete it.
template <class T>
T* Add(TForm& form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new T(&form, parent);
  control->Name = name;
  control->SetBounds(left, top, width, height);
  return control;
}

class TDemoDialog : public TForm {
 public:
  explicit TDemoDialog(TComponent* owner) : TForm(owner) {
    Name = "Dialog";
    Caption = "Config";
    // The outer size exceeds the client size by 8 x 34 pixels, the room for borders and caption.
    SetBounds(391, 147, 450, 421);
    ClientWidth = 442, ClientHeight = 387;
    KeyPreview = true;
    ShowHint = true;
    BorderIconsMinMax = false;
    IconResource = "zindleclock.ico";
    auto* panel1 = Add<TPanel>(*this, this, "Panel1", 0, 0, 442, 387);
    panel1->Align = alClient;
    auto* panel2 = Add<TPanel>(*this, panel1, "Panel2", 1, 1, 440, 144);
    panel2->Align = alTop;
    panel2->BevelOuter = bvNone;
    panel2->BorderStyle = bsSingle;
    panel2->Color = clMoneyGreen;
    auto* site = Add<TLabel>(*this, panel2, "LabelSite", 357, 17, 61, 16);
    site->Caption = "Home site";
    site->ParentFont = false;
    site->Font.Height = -13, site->Font.Color = clNavy, site->Font.Underline = true;
    site->Transparent = true, site->Cursor = crHandPoint, site->Hint = "go to example.org";
    site->OnClick = [](TObject* s) { Say("click " + NameOf(s)); };
    auto* wide = Add<TLabel>(*this, panel2, "Label1", 66, 101, 303, 16);
    wide->Caption = "Download more screensavers from our home page";
    wide->ParentFont = false;
    wide->Font.Height = -13, wide->Font.Color = clGradientActiveCaption;
    wide->Transparent = true, wide->Cursor = crHandPoint, wide->Hint = "go to home page";
    // The handler can be shared because it names its sender: a click here prints "click Label1".
    wide->OnClick = site->OnClick;
    auto* picture = Add<TImage>(*this, panel2, "Picture", 10, 10, 30, 20);  // cut to 30 x 20
    FillPicture(*picture);
    // The bounds continue the layout above: Panel2 ends at 1 + 144 = 145, where this starts, and
    // 145 + 241 = 386 leaves one pixel of Panel1 at the bottom.
    auto* panel3 = Add<TPanel>(*this, panel1, "Panel3", 1, 145, 440, 241);
    panel3->Align = alClient;
    panel3->BevelInner = bvRaised;
    auto* group = Add<TGroupBox>(*this, panel3, "GroupBox1", 6, 9, 434, 89);
    group->Caption = "Settings";
    auto* caption = Add<TLabel>(*this, group, "Label3", 8, 24, 147, 13);
    caption->Caption = "Your 3D text on the clock";
    caption->ParentFont = false;
    caption->Font.Bold = true;
    edit = Add<TEdit>(*this, group, "EditText", 8, 40, 313, 21);
    // The tab numbers differ from the order of creation: EditText 0, BitBtn2 1, BitBtn3 2, Button1
    // 3. Tabbing therefore shows which of the two orders is followed.
    edit->TabOrder = 0;
    edit->SetText("Your 3D text on the clock");
    edit->OnKeyPress = [](TObject* s, char& key) { Say("keypress " + NameOf(s) + " " + std::to_string(int(key))); };
    auto* save = Add<TButton>(*this, group, "Button1", 344, 38, 75, 25);
    save->Caption = "Save", save->Hint = "save text", save->Cursor = crHandPoint, save->TabOrder = 3;
    // Reads the edit box at the time of the click, so the line holds what has been typed so far.
    save->OnClick = [this](TObject* s) { Say("click " + NameOf(s) + " text=" + edit->Text()); };
    auto* ok = Add<TBitBtn>(*this, group, "BitBtn3", 13, 137, 100, 24);  // clipped away
    ok->Kind = bkOK, ok->TabOrder = 2, ok->Cursor = crHandPoint;
    ok->OnClick = [](TObject* s) { Say("click " + NameOf(s)); };
    // At top 137 this also lies below the group box, which is only 89 pixels high.
    auto* cancel = Add<TBitBtn>(*this, group, "BitBtn2", 132, 137, 100, 24);
    cancel->Caption = "Cancel", cancel->TabOrder = 1;
    cancel->OnClick = [this](TObject* s) { Say("click " + NameOf(s)), Close(); };
    auto* close = Add<TButton>(*this, panel3, "Button2", 188, 203, 75, 25);
    close->Caption = "Close", close->TabOrder = 4, close->Cursor = crHandPoint;
    close->OnClick = [this](TObject* s) { Say("click " + NameOf(s)), Close(); };
    // Set last, so the sizing done in this constructor prints nothing. Outer and client size are
    // printed together to let the border allowance be checked.
    OnResize = [this](TObject*) {
      Say("resize " + std::to_string(Width) + "x" + std::to_string(Height) + " client " + std::to_string(ClientWidth) +
          "x" + std::to_string(ClientHeight));
    };
  }
  // Public because main reads the text after the modal loop has ended.
  TEdit* edit = nullptr;
};

// The window for both the gl and the message mode. Its view counts the frames it draws, and main
// reads that count to report whether the animation ran.
class TDemoMain : public TForm {
 public:
  TDemoMain(TComponent* owner, const std::vector<std::string>& options) : TForm(owner) {
    Name = "Main";
    Caption = "toolkit demo";
    SetBounds(100, 80, 408, 334);
    ClientWidth = 400, ClientHeight = 300;
    IconResource = "zindleclock.ico";
    KeyPreview = true;
    view = Add<TGLViewControl>(*this, this, "View", 0, 0, 400, 300);
    view->Align = alClient;
    auto* picture = Add<TImage>(*this, this, "Picture", 0, 0, 40, 30);
    FillPicture(*picture);
    // Options may come in any order and combine; an unknown one is ignored without a message.
    for (const std::string& option : options) {
      if (option == "fullscreen") FormStyle = fsStayOnTop, WindowState = wsMaximized, BorderStyle = bsNone;
      // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
      if (option.rfind("parent=", 0) == 0) {
        // Skips the 7 characters of "parent=". Base 0 takes decimal or 0x-prefixed hexadecimal, so
        // 26 and 0x1a name the same window; text that is no number gives 0.
        ParentWindow = WindowHandleFromNumber(std::strtoull(option.c_str() + 7, nullptr, 0));
        BorderStyle = bsNone;
        Cursor = crNone;
      }
      if (option == "hide-pointer") System().ShowCursor(false);
      if (option == "no-view") view->SetVisible(false);
    }
    view->OnRender = [this](int w, int h) { Render(w, h); };
    view->OnContextClosing = [] { Say("context closing"); };
    view->OnMouseDown = [](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
      Say("down " + NameOf(s) + " button=" + std::to_string(b) + " shift=" + std::to_string(shift) + " " +
          std::to_string(x) + "," + std::to_string(y));
    };
    view->OnMouseMove = [](TObject* s, TShiftState shift, int x, int y) {
      Say("move " + NameOf(s) + " shift=" + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    OnMouseMoveForm = [](TObject* s, TShiftState, int x, int y) {
      Say("formmove " + NameOf(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    OnMouseWheel = [](TObject* s, TShiftState, int delta, int x, int y, bool&) {
      Say("wheel " + NameOf(s) + " " + std::to_string(delta) + " at " + std::to_string(x) + "," + std::to_string(y));
    };
    OnKeyPress = [this](TObject* s, char& key) {
      // The cast keeps bytes above 127 positive where char is signed: 0xE9 prints as 233, not -23.
      Say("keypress " + NameOf(s) + " " + std::to_string(int(static_cast<unsigned char>(key))));
      if (key == 'q' || key == '\x1b') Close();
    };
    OnResize = [this](TObject*) {
      Say("resize " + std::to_string(Width) + "x" + std::to_string(Height) + " at " + std::to_string(Left) + "," +
          std::to_string(Top));
    };
  }

  void Render(int w, int h) {
    ++frames;
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.2f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // One degree a frame, so the speed of the spin follows the frame rate. The remainder keeps the
    // angle in 0 to 359 however long the demo runs.
    glRotatef(float(frames % 360), 0, 0, 1);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0), glVertex2f(0, 0.8f);
    glColor3f(0, 1, 0), glVertex2f(-0.7f, -0.5f);
    glColor3f(0, 0, 1), glVertex2f(0.7f, -0.5f);
    glEnd();
  }

  TGLViewControl* view = nullptr;
  long frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SetCommandLine(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string what = args.empty() ? "dialog" : args[0];
  std::string error;
  // The backend has to be in place before the application object and any form are created.
  if (!InstallPlatformBackend(&error)) {
    std::fprintf(stderr, "toolkit_demo: %s\n", error.c_str());
    return 1;
  }
  TApplication application;
  Application->Initialize();
  if (what == "dialog") {
    auto* dialog = new TDemoDialog(Application);
    // Called by hand once the constructor has returned, when the whole form is built.
    dialog->AfterConstruction();
    const TModalResult result = dialog->ShowModal();
    Say("modal result " + std::to_string(result) + " text=" + dialog->edit->Text());
    return 0;
  }
  // Dropping the first argument is valid here: with no arguments `what` is "dialog", and that
  // branch has already returned.
  auto* main = new TDemoMain(Application, std::vector<std::string>(args.begin() + 1, args.end()));
  Application->MainForm = main;
  main->AfterConstruction();
  Application->OnIdle = [main](TObject*, bool& done) {
    main->view->Invalidate();
    // Leaving `done` false asks for further idle calls, which keeps the view redrawing without
    // input.
    done = false;
  };
  if (what == "message") {
    main->Show();
    // A few rounds of messages let the window appear and draw before the count is taken.
    for (int i = 0; i < 5; ++i) Application->ProcessMessages(0.02);
    const long before = main->frames;
    Application->ShowException(std::runtime_error("Invalid data type for 'ScreenSaveUsePassword'"));
    // A difference above zero shows that idle work went on while the box was open.
    Say("frames during the box: " + std::to_string(main->frames - before));
    return 0;
  }
  Application->Run();
  Say("frames " + std::to_string(main->frames));
  return 0;
}

// Everything a platform backend supplies, in one place: toolkit/linux/ supplies it on FLTK and
// X11, toolkit/win32/ on Win32, and a third backend would supply the same list (the end of this
// file) and change nothing else.
//
// The platform-neutral classes of Forms.h call the window system through TBackend and the peers
// below. Without an installed backend a headless one is used: forms have no windows, message
// boxes go to standard error and events never come (unit tests install fakes of their own).
//
// The rules every backend shares live beside this file, and a backend calls them rather than
// repeating them: FormPeer.h (a form window's size, first focus, keys and foreign parent),
// FormKeys.h (what a key press does), DialogKeys.h (focus order, default and cancel buttons),
// Layout.h (alignment), Painting.h (the classic look), DrawErrors.h (errors while drawing, the
// outermost message box), PointerDisplayCount.h (the pointer's display count), CommandLine.h
// (splitting a whole command line) and OffscreenFramebuffer.h (drawing offscreen).
#pragma once

#include <memory>
#include <string>

#include "Diagnostics.h"
#include "FileReplacement.h"
#include "Fonts.h"
#include "Forms.h"
#include "Painting.h"
#include "Platform.h"
#include "System.h"

// The widget behind one control.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void VisibleChanged() {}
  virtual void BoundsChanged() {}
  virtual void Invalidate() {}
  // The control's font (or its parent's, which it shows) changed size.
  virtual void FontChanged() {}
  // Text fields only.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string&) {}
  virtual void SelectAll() {}
};

// The window behind one form. Created for the whole form (all its controls) at its first Show.
class TFormPeer : public TControlPeer {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual HWND Handle() = 0;
  // Applies FormStyle, WindowState, BorderStyle, ParentWindow and Cursor changed after showing.
  virtual void WindowPropertiesChanged() {}
};

enum class TMessageIcon { Plain, Error, Information };

class TBackend {
 public:
  virtual ~TBackend() = default;
  // Creates the window and the widgets of a form; the form owns the peer afterwards.
  virtual TFormPeer* CreateFormPeer(TForm& form) = 0;
  // Handles waiting events; when nothing waits, waits up to maxWaitSeconds for one.
  virtual void ProcessEvents(double maxWaitSeconds) = 0;
  // A modal message box with one OK button; returns when it is closed.
  virtual void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) = 0;
  // The width and height that the system's frame adds around a form's client area at dpi. Here:
  // what the form's own outer and client sizes differ by, scaled to dpi.
  virtual TSize FrameSize(const TForm& form, int dpi);
  virtual void StartTimer(TTimer& timer) = 0;
  virtual void StopTimer(TTimer& timer) = 0;
};

TBackend& Backend();

// Runs a handler of the program's from an event: its errors go to the application's error box
// while there is an application.
template <class Handler>
void Guarded(Handler handler) {
  if (Application) Application->Guard(handler);
  else handler();
}
// Installs a backend (not owned); nullptr restores the headless one.
void SetBackend(TBackend* backend);

// ---- What each backend defines --------------------------------------------------------------
// Declared where the platform-free code that calls them looks, and included above:
//   TBackend, TFormPeer, TControlPeer (above): windows, widgets, events, timers, message boxes;
//     a form peer derives from TFormPeerBase (FormPeer.h) and adds only its window system.
//   TPainter (Painting.h): fills, measures and draws text for the shared look.
//   InstallPlatformBackend (Platform.h): connects to the display and installs the TBackend.
//   DesktopWindow (Platform.h): the window that covers the whole screen.
//   CheckForeignWindow (Platform.h, X11 only): whether hack mode's window can be drawn in.
//   ReportDiagnostic, ReportFatalError (Diagnostics.h): messages that no window shows.
//   AddFontFile, RemoveFontFile (Fonts.h): a font file for this process alone.
//   BroadcastFontChange, InstallFontMatcher (Fonts.h): the desktop told; the engine's fonts found.
//   TFileReplacement (FileReplacement.h): a file written whole or not at all.
//   SetCommandLine (System.h): keeps main()'s arguments for RealSystem's Arguments().
// Called only inside the toolkit, and declared here:

class TOffscreenGL;

// The operating system itself behind System(), when no test replaced it.
TSystem& RealSystem();
// A modal box with the text, the icon and one OK button over all the program's windows, until
// the user closes it; the application's idle work goes on behind it (TBackend::ShowMessageBox).
void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon);
// The backend's offscreen GL context of width x height (both positive; TOffscreenGL::Create
// checks them) with up to samples a pixel (0 or more); nullptr with a message in *error when none
// can be had.
std::unique_ptr<TOffscreenGL> CreateBackendOffscreenGL(int width, int height, int samples, std::string* error);

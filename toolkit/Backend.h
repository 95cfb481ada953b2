// What a window-system backend supplies to the toolkit's controls and forms.
//
// The platform-neutral classes of Forms.h call these; toolkit/linux/ implements them on FLTK and
// X11, toolkit/win32/ on Win32. Without an installed backend a headless one is used: forms have
// no windows, message boxes go to standard error and events never come (unit tests install
// fakes of their own).
//
// The rules every backend shares live beside this file, and a backend calls them rather than
// repeating them: FormKeys.h (what a key press does), DialogKeys.h (focus order, default and
// cancel buttons), Layout.h (alignment), PointerDisplayCount.h (the pointer's display count),
// Diagnostics.h (messages no window shows) and CommandLine.h (splitting a whole command line).
#pragma once

#include <string>

#include "Forms.h"

// The widget behind one control.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void VisibleChanged() {}
  virtual void BoundsChanged() {}
  virtual void Invalidate() {}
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

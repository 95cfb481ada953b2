// Stand-ins for the window system and the operating system: no windows, message boxes and
// opened links are recorded, and the events of a modal run are played from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Backend.h"
#include "System.h"

struct TShownMessage {
  std::string Text, Caption;
  TMessageIcon Icon;
};

class TFakeFormPeer : public TFormPeer {
 public:
  void Show() override {}
  void Hide() override {}
  HWND Handle() override { return 0x1234; }
};

class TFakeBackend : public TBackend {
 public:
  // Each waiting round of the event loop takes the next step; the loop is ended (and the test
  // fails) when it asks for more steps than there are.
  std::deque<std::function<void()>> Script;
  std::vector<TShownMessage> Messages;

  TFormPeer* CreateFormPeer(TForm&) override { return new TFakeFormPeer; }
  void ProcessEvents(double) override {
    if (Script.empty()) {
      ADD_FAILURE() << "the event loop still runs, but the script has no more steps";
      Application->Terminate();
      return;
    }
    std::function<void()> step = std::move(Script.front());
    Script.pop_front();
    step();
  }
  void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) override {
    Messages.push_back({text, caption, icon});
  }
  void StartTimer(TTimer&) override {}
  void StopTimer(TTimer&) override {}
};

class TFakeSystem : public TSystem {
 public:
  std::vector<std::string> OpenedAddresses;

  std::vector<std::string> Arguments() override { return {"/c"}; }
  std::string ProgramFilePath() override { return "/nonexistent/zindleclock"; }
  TTimeOfDay LocalTime() override { return {}; }
  int ShowCursor(bool show) override { return show ? 0 : -1; }
  bool GetCursorPos(TPoint&) override { return false; }
  bool GetWindowRect(HWND, TRect&) override { return false; }
  THandle CreateNamedMutex(const std::string&, bool& alreadyExists) override {
    alreadyExists = false;
    return 1;
  }
  void CloseHandle(THandle) override {}
  std::string SystemFolderPath() override { return "/"; }
  TLibraryHandle OpenLibrary(const std::string&) override { return 0; }
  void* LibraryEntry(TLibraryHandle, const std::string&) override { return nullptr; }
  void CloseLibrary(TLibraryHandle) override {}
  void ShellOpen(const std::string& address) override { OpenedAddresses.push_back(address); }
};

// A press of a control as the toolkit delivers it: a button hands its modal result to the form
// first, then the click handler runs under the application's error handling.
inline void Press(TControl& control) {
  if (auto* button = dynamic_cast<TButton*>(&control); button && button->ModalResult != mrNone)
    for (TComponent* c = control.Owner(); c; c = c->Owner())
      if (auto* form = dynamic_cast<TForm*>(c)) {
        form->ModalResult = button->ModalResult;
        break;
      }
  if (control.OnClick) Application->Guard([&] { control.OnClick(&control); });
}

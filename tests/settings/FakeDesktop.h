// Stand-ins for the window system and the operating system: no windows, message boxes and
// opened links are recorded, and the events of a modal run are played from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "StubPlatform.h"

// Plays the events of a modal run from a script.
class TFakeBackend : public TRecordingBackend {
 public:
  // Each waiting round of the event loop takes the next step; the loop is ended (and the test
  // fails) when it asks for more steps than there are.
  std::deque<std::function<void()>> Script;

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
};

// Settings mode, with the links it is asked to open recorded.
class TFakeSystem : public TStubSystem {
 public:
  std::vector<std::string> OpenedAddresses;

  TFakeSystem() { arguments = {"/c"}; }
  void ShellOpen(const std::string& address) override { OpenedAddresses.push_back(address); }
};

// A click on a control as the toolkit delivers it (a button through its own press).
inline void Press(TControl& control) {
  if (auto* button = dynamic_cast<TButton*>(&control)) return button->Click();
  if (control.OnClick) Application->Guard([&] { control.OnClick(&control); });
}

// A clock window built without a display: a stub system with a chosen command line, time of day,
// counter and pointer, a backend that records message boxes and timers and closes a modal
// dialog at once, and a private settings folder. The fixture puts the environment back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "StubPlatform.h"
#include "RegistryFixture.h"
#include "TestEnvironment.h"
#include "Unit1.h"
#include "Unit2.h"

// The stub system with a pointer that a test can move, and one foreign window: the chooser's
// preview window 1234, 152x112.
class TClockSystem : public TStubSystem {
 public:
  TPoint cursor;
  bool GetCursorPos(TPoint& position) override { return position = cursor, true; }
  bool GetWindowRect(HWND window, TRect& rect) override {
    if (WindowHandleNumber(window) != 1234) return false;
    rect = {0, 0, 152, 112};
    return true;
  }
};

// Records message boxes and started timers; a modal settings dialog is closed as soon as its
// loop waits, as if the user had pressed Close. OnWait sees every wait for events.
class TClockBackend : public TRecordingBackend {
 public:
  std::vector<TTimer*> StartedTimers;
  int ModalDialogsClosed = 0;
  std::function<void(double maxWaitSeconds)> OnWait;
  void ProcessEvents(double maxWaitSeconds) override {
    if (FormConfig && FormConfig->Modal() && FormConfig->ModalResult == mrNone) {
      FormConfig->ModalResult = mrCancel;
      ++ModalDialogsClosed;
    }
    if (OnWait) OnWait(maxWaitSeconds);
  }
  void StartTimer(TTimer& timer) override { StartedTimers.push_back(&timer); }
};

class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    system.arguments = {"/s"};
    SetSystem(&system);
    SetBackend(&backend);
    application = std::make_unique<TApplication>();
  }
  void TearDown() override {
    EndProgram();
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  TForm1& CreateClock() {
    application->CreateForm(Form1);
    return *Form1;
  }
  // The end of the program: the application frees its windows, as after its run loop.
  void EndProgram() {
    application.reset();
    Form1 = nullptr;
    FormConfig = nullptr;
  }
  // A new program for the next case of a table: scene time from 0, no messages, the same
  // command line and time of day.
  void RestartProgram() {
    EndProgram();
    system.counter = 0;
    backend = TClockBackend();
    application = std::make_unique<TApplication>();
  }
  // One cadencer step at scene time t.
  void StepAt(double t) {
    system.counter = t;
    Form1->GLCadencer1.Progress();
  }

  TPrivateRegistry privateRegistry;  // a private home on Linux, a private HKEY_CURRENT_USER on Windows
  TClockSystem system;
  TClockBackend backend;
  std::unique_ptr<TApplication> application;
};

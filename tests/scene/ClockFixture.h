// A clock window built without a display: a fake system with a chosen command line, time of day
// and counter, the headless toolkit backend, and a private settings folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Forms.h"
#include "System.h"
#include "TestEnvironment.h"
#include "Unit1.h"

class TFakeClockSystem : public TSystem {
 public:
  std::vector<std::string> arguments{"/s"};
  TTimeOfDay time{};
  double counter = 0;
  std::string programPath = "/nonexistent/zindleclock";

  std::vector<std::string> Arguments() override { return arguments; }
  std::string ProgramFilePath() override { return programPath; }
  TTimeOfDay LocalTime() override { return time; }
  double PerformanceCounter() override { return counter; }
  int ShowCursor(bool show) override { return cursorCount += show ? 1 : -1; }
  bool GetCursorPos(TPoint& p) override { return p = {}, true; }
  bool GetWindowRect(HWND, TRect&) override { return false; }
  THandle CreateNamedMutex(const std::string&, bool& alreadyExists) override { return alreadyExists = false, 1; }
  void CloseHandle(THandle) override {}
  std::string SystemFolderPath() override { return "/"; }
  TLibraryHandle OpenLibrary(const std::string&) override { return 0; }
  void* LibraryEntry(TLibraryHandle, const std::string&) override { return nullptr; }
  void CloseLibrary(TLibraryHandle) override {}
  void ShellOpen(const std::string&) override {}
  int cursorCount = 0;
};

// Records message boxes instead of showing them.
class TRecordingBackend : public TBackend {
 public:
  std::vector<std::string> messages;
  TFormPeer* CreateFormPeer(TForm&) override { return nullptr; }
  void ProcessEvents(double) override {}
  void ShowMessageBox(const std::string& text, const std::string&, TMessageIcon) override { messages.push_back(text); }
  void StartTimer(TTimer&) override {}
  void StopTimer(TTimer&) override {}
};

class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);
    SetSystem(&system);
    SetBackend(&backend);
    application = std::make_unique<TApplication>();
  }
  void TearDown() override {
    application.reset();
    Form1 = nullptr;
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  TForm1& CreateClock() {
    application->CreateForm(Form1);
    return *Form1;
  }
  void DestroyClock() {
    Form1->BeforeDestruction();
    delete Form1;
    Form1 = nullptr;
    application->MainForm = nullptr;
  }
  // One cadencer step at scene time t.
  void StepAt(double t) {
    system.counter = t;
    Form1->GLCadencer1.Progress();
  }

  TTempDir home;
  TFakeClockSystem system;
  TRecordingBackend backend;
  std::unique_ptr<TApplication> application;
};

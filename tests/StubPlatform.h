// Stand-ins for the operating system and the window system, for tests that build forms without
// a display: the system answers harmlessly from fields a test sets, and the backend makes no
// windows and records the message boxes it is asked to show and the timers it starts and stops. Tests derive from them to record
// or script more.
#pragma once

#include <string>
#include <vector>

#include "Backend.h"
#include "System.h"

class TStubSystem : public TSystem {
 public:
  std::vector<std::string> arguments;
  TTimeOfDay time{};
  double counter = 0;  // the performance counter, in seconds
  std::string programPath = "/nonexistent/zindleclock";
  int cursorCount = 0;  // the pointer's display count
  std::vector<TRect> monitors;
  int dpi = 96;                  // every monitor's
  std::vector<TPoint> dpiAskedAt;  // the points MonitorDpi was asked about

  std::vector<std::string> Arguments() override { return arguments; }
  std::string ProgramFilePath() override { return programPath; }
  TTimeOfDay LocalTime() override { return time; }
  double PerformanceCounter() override { return counter; }
  int ShowCursor(bool show) override { return cursorCount += show ? 1 : -1; }
  bool GetCursorPos(TPoint& position) override { return position = {}, true; }
  bool GetWindowRect(HWND, TRect&) override { return false; }
  std::vector<TRect> MonitorRects() override { return monitors; }
  int MonitorDpi(TPoint point) override { return dpiAskedAt.push_back(point), dpi; }
  THandle CreateNamedMutex(const std::string&, bool& alreadyExists, std::string&) override { return alreadyExists = false, 1; }
  void CloseHandle(THandle) override {}
  std::string SystemFolderPath() override { return "/"; }
  TLibraryHandle OpenLibrary(const std::string&) override { return 0; }
  void* LibraryEntry(TLibraryHandle, const std::string&) override { return nullptr; }
  void CloseLibrary(TLibraryHandle) override {}
  void ShellOpen(const std::string&) override {}
};

struct TShownMessage {
  std::string Text, Caption;
  TMessageIcon Icon;
};

inline const HWND kStubFormHandle = WindowHandleFromNumber(0x1234);

class TStubFormPeer : public TFormPeer {
 public:
  void Show() override {}
  void Hide() override {}
  HWND Handle() override { return kStubFormHandle; }
};

class TRecordingBackend : public TBackend {
 public:
  std::vector<TShownMessage> Messages;
  std::vector<TTimer*> StartedTimers, StoppedTimers;

  TFormPeer* CreateFormPeer(TForm&) override { return new TStubFormPeer; }
  void ProcessEvents(double) override {}
  void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) override {
    Messages.push_back({text, caption, icon});
  }
  void StartTimer(TTimer& timer) override { StartedTimers.push_back(&timer); }
  void StopTimer(TTimer& timer) override { StoppedTimers.push_back(&timer); }
};

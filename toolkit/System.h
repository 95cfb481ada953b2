// Operating-system services that the screensaver host and the clock need, behind one interface
// so that tests can put a fake in its place.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Forms.h"

struct TTimeOfDay {
  int Hour = 0, Min = 0, Sec = 0, MSec = 0;  // local time, 24-hour clock
};

using THandle = std::uintptr_t;  // 0: none
using TLibraryHandle = std::uintptr_t;

class TSystem {
 public:
  virtual ~TSystem() = default;
  // The command-line arguments after the program name.
  virtual std::vector<std::string> Arguments() = 0;
  // The program file's full path.
  virtual std::string ProgramFilePath() = 0;
  virtual TTimeOfDay LocalTime() = 0;
  // The high-resolution counter in seconds, from an arbitrary start; never goes backwards.
  virtual double PerformanceCounter() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

  // Pointer: the display count goes down with false and up with true; the pointer shows while
  // it is 0 or more. Returns the new count.
  virtual int ShowCursor(bool show) = 0;
  virtual bool GetCursorPos(TPoint& position) = 0;
  // A foreign window's rectangle in screen pixels; false when it is not a window.
  virtual bool GetWindowRect(HWND window, TRect& rect) = 0;
  // The monitors' rectangles in screen pixels, the primary first, as the system reports them
  // now. Empty when it can't tell.
  virtual std::vector<TRect> MonitorRects() { return {}; }
  // What windows may take of the monitor nearest a point of the screen: the monitor less the
  // task bars and panels the desktop keeps on it. Here: the whole monitor (empty: none known).
  virtual TRect MonitorWorkArea(TPoint point);
  // The dots per inch of the monitor nearest a point of the screen: 96 at 100 %, 192 at 200 %;
  // 96 where the system tells none.
  virtual int MonitorDpi(TPoint /*point*/) { return 96; }

  // A named lock held while the handle is open. alreadyExists tells that another holder has it.
  // 0 when the lock can't be made at all; failure then says why.
  virtual THandle CreateNamedMutex(const std::string& name, bool& alreadyExists, std::string& failure) = 0;
  virtual void CloseHandle(THandle handle) = 0;

  // The system folder, ending in the path separator; a lone separator when unknown.
  virtual std::string SystemFolderPath() = 0;
  virtual TLibraryHandle OpenLibrary(const std::string& path) = 0;
  virtual void* LibraryEntry(TLibraryHandle library, const std::string& name) = 0;
  virtual void CloseLibrary(TLibraryHandle library) = 0;

  // Opens an address (mailto:, https:) with the desktop's opener; failures are silent.
  virtual void ShellOpen(const std::string& address) = 0;
};

// The system in use: the real one, or the replacement a test installed.
TSystem& System();
// Installs a replacement (not owned); nullptr restores the real one.
void SetSystem(TSystem* system);
// The real system keeps the program's arguments from main().
void SetCommandLine(int argc, char** argv);
// main()'s arguments after the program's name, in UTF-8, split as the C runtime splits them:
// argv itself on Linux; on Windows, where argv holds only what the ANSI code page can, the
// system's wide command line split anew.
std::vector<std::string> ProgramArguments(int argc, char** argv);

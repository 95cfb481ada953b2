// The real operating-system services on Windows: the Win32 calls that the screensaver's host
// makes, each one as it stands.
#include "PlatformTypes.h"  // <windows.h> first: the system headers below need it

#include <shellapi.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Backend.h"
#include "CommandLine.h"
#include "System.h"
#include "UnicodeText.h"
#include "Win32Dpi.h"

namespace {

// Words given through SetCommandLine by a program that has its own (a tool, a test); empty
// while the system's command line is the one to read.
std::vector<std::string> givenArguments;
bool argumentsGiven = false;

// The system's words for an error code, without the line break it ends them with.
std::string SystemErrorText(DWORD error) {
  wchar_t text[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                DWORD(std::size(text)), nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) --length;
  return length ? Utf8FromWide(std::wstring_view(text, length)) + " (error " + std::to_string(error) + ")"
                : "error " + std::to_string(error);
}

// Adds one monitor's rectangle to the list, the primary at its front.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  auto& monitors = *reinterpret_cast<std::vector<TRect>*>(list);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  const TRect rect{int(r.left), int(r.top), int(r.right), int(r.bottom)};
  if (info.dwFlags & MONITORINFOF_PRIMARY) monitors.insert(monitors.begin(), rect);
  else monitors.push_back(rect);
  return TRUE;
}

class TWin32System : public TSystem {
 public:
  // The whole line as Windows hands it over, split by the screensaver's rule: the C runtime's
  // own split treats backslashes before quotes differently.
  std::vector<std::string> Arguments() override {
    if (argumentsGiven) return givenArguments;
    std::vector<std::string> words = SplitCommandLine(Utf8FromWide(GetCommandLineW()));
    if (!words.empty()) words.erase(words.begin());  // the program itself
    return words;
  }

  std::string ProgramFilePath() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
      if (length == 0) return {};
      if (length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
      path.resize(path.size() * 2);  // cut short: a long path
    }
  }

  TTimeOfDay LocalTime() override {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  }

  double PerformanceCounter() override {
    static const double frequency = [] {
      LARGE_INTEGER f{};
      QueryPerformanceFrequency(&f);
      return double(f.QuadPart);
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / frequency;
  }

  int ShowCursor(bool show) override { return ::ShowCursor(show ? TRUE : FALSE); }

  bool GetCursorPos(TPoint& position) override {
    POINT p{};
    if (!::GetCursorPos(&p)) return false;
    position = {int(p.x), int(p.y)};
    return true;
  }

  bool GetWindowRect(HWND window, TRect& rect) override {
    RECT r{};
    if (!window || !IsWindow(window) || !::GetWindowRect(window, &r)) return false;
    rect = {int(r.left), int(r.top), int(r.right), int(r.bottom)};
    return true;
  }

  std::vector<TRect> MonitorRects() override {
    std::vector<TRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
  }

  TRect MonitorWorkArea(TPoint point) override {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromPoint({point.X, point.Y}, MONITOR_DEFAULTTONEAREST), &info)) return {};
    const RECT& r = info.rcWork;
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
  }

  int MonitorDpi(TPoint point) override { return MonitorDpiAt({point.X, point.Y}); }

  // The mutex is created owned; a second instance gets a handle as well, with
  // ERROR_ALREADY_EXISTS, and must close it. Its name lives in the user's session already.
  THandle CreateNamedMutex(const std::string& name, bool& alreadyExists, std::string& failure) override {
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, WideFromUtf8(name).c_str());
    const DWORD error = GetLastError();
    alreadyExists = error == ERROR_ALREADY_EXISTS;
    failure = mutex ? std::string() : "CreateMutexW(\"" + name + "\") failed: " + SystemErrorText(error);
    return reinterpret_cast<THandle>(mutex);
  }

  void CloseHandle(THandle handle) override {
    if (handle) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
  }

  std::string SystemFolderPath() override {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "\\";
    std::string path = Utf8FromWide(std::wstring_view(folder, length));
    if (path.back() != '\\') path += '\\';
    return path;
  }

  TLibraryHandle OpenLibrary(const std::string& path) override {
    // No "cannot find the library" box from the system: a missing library is passed over.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryW(WideFromUtf8(path).c_str());
    SetErrorMode(previous);
    return reinterpret_cast<TLibraryHandle>(library);
  }

  void* LibraryEntry(TLibraryHandle library, const std::string& name) override {
    if (!library) return nullptr;
    // Through an integer: FARPROC fits no real signature, and the callers cast to theirs.
    return reinterpret_cast<void*>(
        reinterpret_cast<std::uintptr_t>(GetProcAddress(reinterpret_cast<HMODULE>(library), name.c_str())));
  }

  void CloseLibrary(TLibraryHandle library) override {
    if (library) FreeLibrary(reinterpret_cast<HMODULE>(library));
  }

  void ShellOpen(const std::string& address) override {
    ShellExecuteW(nullptr, L"open", WideFromUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

TSystem& RealSystem() {
  static TWin32System real;
  return real;
}

namespace {

// Whether argv holds main()'s own arguments: the C runtime's words, in the ANSI code page. The
// words are compared, as MinGW's start-up code hands main a copy of the runtime's list.
bool IsProgramsOwn(int argc, char** argv) {
  if (argc != __argc) return false;
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], __argv[i]) != 0) return false;
  return true;
}

}  // namespace

// The program's own argv stands for the system's command line, read again from GetCommandLineW;
// any other list of words, in UTF-8, replaces it.
void SetCommandLine(int argc, char** argv) {
  argumentsGiven = !IsProgramsOwn(argc, argv);
  givenArguments.clear();
  if (argumentsGiven)
    for (int i = 1; i < argc; ++i) givenArguments.emplace_back(argv[i]);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (!IsProgramsOwn(argc, argv))
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(Utf8FromWide(words[i]));
  LocalFree(words);
  return arguments;
}

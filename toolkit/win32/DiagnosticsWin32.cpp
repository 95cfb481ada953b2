// Diagnostics on Windows, where a program of the GUI subsystem has no console: every line goes to
// the debugger's output (DebugView and the like show it), and to standard error when the program
// was started with one (from a script with redirection, or by Wine from a terminal). The reason
// the program ends shows in a message box when there is no standard error: a user who started it
// from the desktop can read it nowhere else.
#include <windows.h>

#include <cstring>

#include "Diagnostics.h"
#include "UnicodeText.h"

namespace {

constexpr char kProgramName[] = "zindleclock";
constexpr wchar_t kCaption[] = L"3D Zindle Clock 2";  // the application's title

// Writes the whole text to standard error; false when the program has none. A console shows
// the characters themselves; a file or a pipe gets UTF-8.
bool WriteStandardError(const std::string& text) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0, mode = 0;
  if (GetConsoleMode(error, &mode)) {
    const std::wstring wide = WideFromUtf8(text);
    return WriteConsoleW(error, wide.data(), DWORD(wide.size()), &written, nullptr) && written == wide.size();
  }
  return WriteFile(error, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

// Returns whether the line reached standard error.
bool WriteLine(const std::string& text) {
  const std::string line = text + "\n";
  OutputDebugStringW(WideFromUtf8(line).c_str());
  return WriteStandardError(line);
}

bool Report(const std::string& text) { return WriteLine(std::string(kProgramName) + ": " + text); }

}  // namespace

void ReportDiagnostic(const std::string& text) { Report(text); }

void ReportFatalError(const std::string& text) {
  if (!Report(text)) MessageBoxW(nullptr, WideFromUtf8(text).c_str(), kCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ReportRawLine(const std::string& line) { WriteLine(line); }

// Windows calls it from no signal handler; the text is cut as on Linux, so both say the same.
void ReportDiagnosticAtOnce(const char* text) { Report(std::string(text, strnlen(text, 200))); }

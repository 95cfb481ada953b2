// Finds out what the Windows calls a screensaver relies on do on this system (made for Wine):
// one sub-command per call, findings on stdout as "key: value" lines.
//
//   system_probe mutex [SECONDS]        CreateMutexA "GLScene::ScreenSaver", initially owned;
//                                       holds it for SECONDS (default 0)
//   system_probe password [HWND]        mpr.dll PwdChangePasswordA("SCRSAVE", HWND, 0, 0) and
//                                       password.cpl VerifyScreenSavePwd, from the system folder
//   system_probe font FILE FAMILY       AddFontResourceA, WM_FONTCHANGE broadcast, the face that
//                                       FAMILY selects with GetFontData, RemoveFontResourceA
//   system_probe cmdline [ARGS...]      GetCommandLineA and the C runtime's argv (also what a
//                                       copy named *.scr does with any arguments)
//   system_probe msgbox TEXT CAPTION    MessageBoxA with an error icon; its result
//   system_probe shell TARGET           ShellExecuteA "open" TARGET; its result
//   system_probe screen                 the screen size as the system metrics and the desktop
//                                       window have it
//   system_probe exit CODE              ExitProcess(CODE)
//   system_probe crash                  writes through a null pointer
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Report(const std::string& key, const std::string& value) {
  std::printf("%s: %s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
}

std::string Number(unsigned long long value) { return std::to_string(value); }

double Seconds(DWORD startTicks) { return (GetTickCount() - startTicks) / 1000.0; }

std::string SystemFolder() {
  char buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
  std::string folder(buffer, length);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

int Mutex(double seconds) {
  SetLastError(0);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "GLScene::ScreenSaver");
  const DWORD error = GetLastError();
  Report("handle", mutex ? "non-zero" : "0");
  Report("last-error", Number(error) + (error == ERROR_ALREADY_EXISTS ? " (ERROR_ALREADY_EXISTS)" : ""));
  if (seconds > 0) Sleep(DWORD(seconds * 1000));
  if (mutex) CloseHandle(mutex);
  return 0;
}

typedef DWORD(WINAPI* PwdChangePasswordProc)(LPCSTR, HWND, DWORD, DWORD);

int Password(HWND owner) {
  Report("system-folder", SystemFolder());
  HMODULE mpr = LoadLibraryA((SystemFolder() + "mpr.dll").c_str());
  Report("mpr.dll", mpr ? "loaded" : "not loaded, error " + Number(GetLastError()));
  if (mpr) {
    auto change =
        reinterpret_cast<PwdChangePasswordProc>(reinterpret_cast<void*>(GetProcAddress(mpr, "PwdChangePasswordA")));
    Report("PwdChangePasswordA", change ? "present" : "absent");
    if (change) {
      const DWORD started = GetTickCount();
      SetLastError(0);
      const DWORD result = change("SCRSAVE", owner, 0, 0);
      const DWORD error = GetLastError();
      Report("PwdChangePasswordA-result",
             Number(result) + ", last error " + Number(error) + ", after " + std::to_string(Seconds(started)) + " s");
    }
    FreeLibrary(mpr);
  }
  HMODULE cpl = LoadLibraryA((SystemFolder() + "password.cpl").c_str());
  Report("password.cpl", cpl ? "loaded" : "not loaded, error " + Number(GetLastError()));
  if (cpl) {
    Report("VerifyScreenSavePwd", GetProcAddress(cpl, "VerifyScreenSavePwd") ? "present" : "absent");
    FreeLibrary(cpl);
  }
  return 0;
}

// The face GDI selects for the family, and what GetFontData hands out for it. GDI keeps the
// result per LOGFONT, so `precision` tells the look-ups apart.
std::string FaceOf(HDC dc, const char* family, BYTE precision) {
  HFONT font = CreateFontA(-32, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, precision,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, family);
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, LF_FACESIZE, face);
  const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
  std::vector<unsigned char> head(4);
  std::string tag = "-";
  if (size != GDI_ERROR && GetFontData(dc, 0, 0, head.data(), 4) == 4) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", head[0], head[1], head[2], head[3]);
    tag = text;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  return std::string("\"") + face + "\", GetFontData " + (size == GDI_ERROR ? "GDI_ERROR" : Number(size) + " bytes") +
         ", first bytes " + tag;
}

int Font(const char* file, const char* family) {
  HDC screen = GetDC(nullptr);
  Report("before", FaceOf(screen, family, OUT_TT_ONLY_PRECIS));
  const int added = AddFontResourceA(file);
  Report("AddFontResourceA", std::to_string(added));
  DWORD_PTR answer = 0;
  DWORD started = GetTickCount();
  const LRESULT sent = SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
  Report("WM_FONTCHANGE-timeout-broadcast", Number(sent) + " after " + std::to_string(Seconds(started)) + " s");
  started = GetTickCount();
  SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  Report("WM_FONTCHANGE-plain-broadcast", "returned after " + std::to_string(Seconds(started)) + " s");
  Report("registered, same LOGFONT as before", FaceOf(screen, family, OUT_TT_ONLY_PRECIS));
  Report("registered, new LOGFONT", FaceOf(screen, family, OUT_OUTLINE_PRECIS));
  HANDLE file_ = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  Report("file-size", Number(GetFileSize(file_, nullptr)));
  CloseHandle(file_);
  Report("RemoveFontResourceA", std::to_string(RemoveFontResourceA(file)));
  Report("withdrawn, new LOGFONT", FaceOf(screen, family, OUT_DEFAULT_PRECIS));
  ReleaseDC(nullptr, screen);
  return 0;
}

int CommandLine(int argc, char** argv) {
  Report("GetCommandLineA", std::string("[") + GetCommandLineA() + "]");
  for (int i = 0; i < argc; ++i) Report("argv[" + std::to_string(i) + "]", std::string("[") + argv[i] + "]");
  return 0;
}

int Box(const char* text, const char* caption) {
  const int result = MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
  Report("MessageBoxA", std::to_string(result));
  return 0;
}

int Screen() {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  Report("SM_CXSCREEN x SM_CYSCREEN",
         std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  Report("desktop window",
         std::to_string(desktop.right - desktop.left) + "x" + std::to_string(desktop.bottom - desktop.top));
  return 0;
}

int Shell(const char* target) {
  const DWORD started = GetTickCount();
  const HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
  Report("ShellExecuteA", Number(reinterpret_cast<uintptr_t>(result)) + " after " + std::to_string(Seconds(started)) +
                              " s (above 32 means success)");
  return 0;
}

}  // namespace

// Copied to NAME.scr, the program answers "cmdline" whatever its arguments.
bool NamedAsScreensaver(const char* program) {
  const std::string name = program;
  return name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".scr") == 0;
}

int main(int argc, char** argv) {
  if (NamedAsScreensaver(argv[0])) return CommandLine(argc, argv);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "mutex") return Mutex(argc > 2 ? std::atof(argv[2]) : 0);
  if (command == "password")
    return Password(argc > 2 ? reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 10)) : nullptr);
  if (command == "font" && argc > 3) return Font(argv[2], argv[3]);
  if (command == "cmdline") return CommandLine(argc, argv);
  if (command == "msgbox" && argc > 3) return Box(argv[2], argv[3]);
  if (command == "shell" && argc > 2) return Shell(argv[2]);
  if (command == "screen") return Screen();
  if (command == "exit" && argc > 2) ExitProcess(static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)));
  if (command == "crash") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  std::fprintf(stderr,
               "usage: system_probe mutex [S] | password [HWND] | font FILE FAMILY | cmdline [ARGS] | "
               "msgbox TEXT CAPTION | shell TARGET | screen | exit CODE | crash\n");
  return 2;
}

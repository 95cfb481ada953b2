// Installing the Win32 backend: the window classes, and a first window to learn that windows
// can be made here at all (under Wine without an X display they can't).
#include "Failure.h"
#include "Platform.h"
#include "Win32Backend.h"
#include "Win32Controls.h"
#include "Win32FormPeer.h"

namespace {

bool installed = false;

bool RegisterFormClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // Its own device context: the OpenGL view keeps it for the window's life.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = FormWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kFormWindowClass;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool InstallPlatformBackend(std::string* error) {
  if (installed) return true;
  if (!RegisterFormClass())
    return Fail(error, "can't register the window class (error " + std::to_string(GetLastError()) + ")");
  RegisterContainerClass();
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!probe) return Fail(error, "can't create windows (error " + std::to_string(GetLastError()) + "); is there a display?");
  DestroyWindow(probe);
  SetBackend(&Win32Backend());
  installed = true;
  return true;
}

HWND DesktopWindow() { return installed ? GetDesktopWindow() : nullptr; }

// Stands in for the Windows screensaver chooser: a top-level window "Preview host" whose handle,
// printed in decimal on stdout (one line, ending in "\n" alone), is what a chooser passes as
// "/p HWND". It runs until it is closed or killed. An optional argument WIDTHxHEIGHT sets the
// client size (default 152x112, the size of the monitor picture in the display settings).
//
// Under Wine a window of another process that becomes a child of this one does not show what it
// draws, so the host also reports its child windows: whenever they change, one line
//   children: HANDLE WIDTHxHEIGHT visible|hidden, ...      (or "children: none")
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR kChildPoll = 1;

std::string HandleText(HWND window) {
  return std::to_string(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
}

std::string ChildrenText(HWND host) {
  std::string text;
  for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT client;
    GetClientRect(child, &client);
    if (!text.empty()) text += ", ";
    text += HandleText(child) + " " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
            (IsWindowVisible(child) ? " visible" : " hidden");
  }
  return "children: " + (text.empty() ? std::string("none") : text);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static std::string reported = "children: none";
  switch (message) {
    case WM_TIMER: {
      const std::string children = ChildrenText(window);
      if (children != reported) {
        reported = children;
        std::printf("%s\n", children.c_str());
        std::fflush(stdout);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 152, height = 112;
  if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)) {
    std::fprintf(stderr, "usage: preview_host [WIDTHxHEIGHT]\n");
    return 2;
  }
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "PreviewHost";
  RegisterClassA(&windowClass);

  // The saver's preview becomes a child of this window, so the host must not paint over it.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame = {0, 0, width, height};
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExA(0, "PreviewHost", "Preview host", style, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) {
    std::fprintf(stderr, "preview_host: CreateWindowEx failed (%lu)\n", GetLastError());
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  _setmode(_fileno(stdout), _O_BINARY);  // a plain "\n" for the shell that reads the line, no "\r\n"
  std::printf("%s\n", HandleText(window).c_str());
  std::fflush(stdout);
  SetTimer(window, kChildPoll, 100, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

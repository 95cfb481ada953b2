// The modal message box: the system's own (MessageBoxW), with the animation behind it going on.
#include "Backend.h"
#include "DrawErrors.h"
#include "UnicodeText.h"
#include "Win32FormPeer.h"

namespace {


// The box runs its own message loop; this timer keeps the application's idle work (the clock's
// frames) going in it, as between events of our own loop.
void CALLBACK IdleDuringBox(HWND, UINT, UINT_PTR, DWORD) {
  if (!Application || !Application->OnIdle) return;
  bool done = true;
  Application->Guard([&] { Application->OnIdle(Application, done); });
}

// The box belongs to the window the user is working in, when that is one of ours, so that it
// stays above it (a top-most saver window too) and takes its input.
HWND OwnerWindow() {
  HWND active = GetActiveWindow();
  TWin32FormPeer* peer = TWin32FormPeer::OfWindow(active);
  return peer && IsWindowVisible(peer->Window()) ? peer->Window() : nullptr;
}

}  // namespace


void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) {
  UINT style = MB_OK | MB_SETFOREGROUND;
  if (icon == TMessageIcon::Error) style |= MB_ICONERROR;
  if (icon == TMessageIcon::Information) style |= MB_ICONINFORMATION;
  const HWND owner = OwnerWindow();
  if (!owner) style |= MB_TASKMODAL | MB_TOPMOST;
  // Only the outermost box runs the idle work, so that a failing idle handler can't open boxes
  // without end.
  const TOpenMessageBox open;
  const UINT_PTR idleTimer = open.Outermost() ? SetTimer(nullptr, 0, 15, IdleDuringBox) : 0;
  MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
  if (idleTimer) KillTimer(nullptr, idleTimer);
}

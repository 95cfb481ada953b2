// The window-system backend on plain Win32: the message loop, timers and message boxes.
#include "Win32Backend.h"

#include <unordered_map>

#include "DrawErrors.h"
#include "Win32Dpi.h"
#include "Win32FormPeer.h"
#include "Win32GLView.h"
#include "Win32Input.h"

namespace {

// Messages handled in one pass before the idle work gets its turn again.
constexpr int kMaxMessagesPerPass = 256;

std::unordered_map<UINT_PTR, TTimer*> timerOfId;

void CALLBACK TimerFired(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = timerOfId.find(id);
  if (found == timerOfId.end()) return;
  TTimer* timer = found->second;
  // The system repeats the timer by itself; the handler may stop or even delete it.
  if (timer->OnTimer) Guarded([timer] { timer->OnTimer(timer); });
}

class TWin32Backend : public TBackend {
 public:
  TFormPeer* CreateFormPeer(TForm& form) override { return new TWin32FormPeer(form); }

  void ProcessEvents(double maxWaitSeconds) override {
    MSG message{};
    if (maxWaitSeconds > 0 && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
      MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(maxWaitSeconds * 1000 + 0.5), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    for (int handled = 0; handled < kMaxMessagesPerPass && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++handled) {
      if (message.message == WM_QUIT) continue;  // the application ends through Terminate
      if (RouteKeyMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Copied: a parent's end may end the form and change the list.
    const std::vector<TWin32FormPeer*> forms = TWin32FormPeer::All();
    for (TWin32FormPeer* form : forms) form->CheckForeignParent();
    ShowDrawError();
  }

  void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) override {
    RunMessageBox(text, caption, icon);
  }

  TSize FrameSize(const TForm& form, int dpi) override {
    RECT outer{0, 0, 0, 0};
    AdjustOuterRect(outer, TWin32FormPeer::StyleOf(form), TWin32FormPeer::ExtendedStyleOf(form), dpi);
    return {int(outer.right - outer.left), int(outer.bottom - outer.top)};
  }

  void StartTimer(TTimer& timer) override {
    StopTimer(timer);
    if (timer.Interval <= 0) return;
    // A thread timer with its own procedure: it also fires inside the loops of message boxes
    // and of moving or sizing a window, as the system dispatches it there too.
    if (const UINT_PTR id = SetTimer(nullptr, 0, UINT(timer.Interval), TimerFired)) timerOfId[id] = &timer;
  }

  void StopTimer(TTimer& timer) override {
    for (auto entry = timerOfId.begin(); entry != timerOfId.end(); ++entry) {
      if (entry->second != &timer) continue;
      KillTimer(nullptr, entry->first);
      timerOfId.erase(entry);
      return;
    }
  }
};

}  // namespace

TBackend& Win32Backend() {
  static TWin32Backend backend;
  return backend;
}

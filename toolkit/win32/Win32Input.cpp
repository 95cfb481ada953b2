#include "Win32Input.h"

#include "FormKeys.h"
#include "Win32FormPeer.h"

namespace {

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace

TShiftState ShiftStateNow() {
  TShiftState shift = 0;
  if (Held(VK_SHIFT)) shift |= ssShift;
  if (Held(VK_MENU)) shift |= ssAlt;
  if (Held(VK_CONTROL)) shift |= ssCtrl;
  if (Held(VK_LBUTTON)) shift |= ssLeft;
  if (Held(VK_RBUTTON)) shift |= ssRight;
  if (Held(VK_MBUTTON)) shift |= ssMiddle;
  return shift;
}

TShiftState ShiftStateOfMouse(WPARAM keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (Held(VK_MENU)) shift |= ssAlt;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  return shift;
}

bool RouteKeyMessage(MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  TWin32FormPeer* peer = TWin32FormPeer::OfWindow(message.hwnd);
  if (!peer) return false;
  // The character a key types comes as a separate message that TranslateMessage queues right
  // behind it: taken out here, so that the rules see key and character together.
  TranslateMessage(&message);
  MSG typed{};
  const bool hasTyped = PeekMessageW(&typed, message.hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE) != 0;
  const bool isCharacter = hasTyped && (typed.message == WM_CHAR || typed.message == WM_SYSCHAR);
  // A UTF-16 unit; the handlers' char holds Latin-1 as its code and anything else as '?', as on
  // Linux. A character above U+FFFF comes as two units, the second in a message of its own.
  const char character = !isCharacter ? 0 : typed.wParam < 0x100 ? char(typed.wParam) : '?';
  TKeyStroke stroke{int(message.wParam), character, ShiftStateNow(), true};
  if (peer->HandleKey(stroke)) return true;
  DispatchMessageW(&message);
  if (hasTyped) {
    if (isCharacter) {
      if (stroke.Character == 0) return true;
      // What the field types: the unit itself, unless a handler put another character there.
      if (stroke.Character != character) typed.wParam = WPARAM(static_cast<unsigned char>(stroke.Character));
    }
    DispatchMessageW(&typed);
  }
  return true;
}

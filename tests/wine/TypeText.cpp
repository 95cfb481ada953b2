// Types its one argument into the window that has the keyboard focus, as the system's own
// on-screen keyboard does: each UTF-16 unit a key press and release of its own (SendInput with
// KEYEVENTF_UNICODE), which the receiving program's TranslateMessage turns into WM_CHAR. Any
// character can be typed so, where a keyboard layout has only a few. The argument comes from
// the wide command line; the status is 0 when every key went in.
#include <windows.h>

#include <string>
#include <vector>

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words || count != 2) return 2;
  const std::wstring text = words[1];
  LocalFree(words);
  std::vector<INPUT> keys;
  for (wchar_t unit : text) {
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = WORD(unit);
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  }
  return SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT)) == keys.size() ? 0 : 1;
}

#include "Win32EditField.h"

#include <algorithm>

#include "TextFieldLimit.h"
#include "UnicodeText.h"
#include "Win32Look.h"

namespace {

std::u16string_view Utf16(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

}  // namespace

TWin32EditPeer::TWin32EditPeer(TEdit& edit, HWND window, TWin32FormPeer& formPeer)
    : TWin32ControlPeer(edit, window, formPeer) {
  if (window_) accepted_ = WindowText();
}

TWin32EditPeer* TWin32EditPeer::Create(TEdit& edit, HWND parentWindow, DWORD style, TWin32FormPeer& formPeer) {
  HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", WideFromUtf8(edit.Text()).c_str(), style | ES_AUTOHSCROLL,
                                edit.Left, edit.Top, std::max(1, edit.Width), std::max(1, edit.Height), parentWindow,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window) {
    SendMessageW(window, WM_SETFONT, WPARAM(FontHandle(edit.EffectiveFont())), FALSE);
    // Room for the most characters even when each takes two units. Without a limit of its own
    // the control keeps 32,767 units, or, under Wine, hands back a text of 65,536 or more cut
    // to its length modulo 65,536.
    if (edit.MaxLength > 0) SendMessageW(window, EM_SETLIMITTEXT, WPARAM(2 * edit.MaxLength), 0);
  }
  return new TWin32EditPeer(edit, window, formPeer);
}

std::wstring TWin32EditPeer::WindowText() const {
  std::wstring text(size_t(GetWindowTextLengthW(window_)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window_, text.data(), int(text.size()))));
  return text;
}

std::string TWin32EditPeer::Text() const { return window_ ? Utf8FromWide(WindowText()) : std::string(); }

void TWin32EditPeer::SetText(const std::string& text) {
  if (!window_) return;
  settingText_ = true;
  SetWindowTextW(window_, WideFromUtf8(text).c_str());
  settingText_ = false;
  accepted_ = WindowText();
}

void TWin32EditPeer::SelectAll() {
  if (window_) SendMessageW(window_, EM_SETSEL, 0, -1);  // the caret at the end
}

void TWin32EditPeer::FontChanged() {
  if (window_) SendMessageW(window_, WM_SETFONT, WPARAM(FontHandle(control_.EffectiveFont())), TRUE);
}

void TWin32EditPeer::TextEdited() {
  if (settingText_ || !window_) return;
  const int maxLength = static_cast<TEdit&>(control_).MaxLength;
  const std::wstring text = WindowText();
  const TUnitRange over = maxLength > 0 ? OverflowOfEdit(Utf16(accepted_), Utf16(text), size_t(maxLength)) : TUnitRange{};
  if (!over.Empty()) {
    // The caret stays after what was kept.
    SendMessageW(window_, EM_SETSEL, WPARAM(over.Begin), LPARAM(over.End));
    SendMessageW(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
  }
  accepted_ = over.Empty() ? text : WindowText();
}

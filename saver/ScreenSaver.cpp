#include "ScreenSaver.h"

#include <optional>

#include "Diagnostics.h"
#include "Exceptions.h"
#include "ModeLetter.h"
#include "Registry.h"

namespace {

// The application takes the quit when its loop next looks, so construction still completes.
void RequestQuit() {
  if (Application) Application->Terminate();
}

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Whether a text that holds a whole number (a sign and blanks around it allowed) holds 0;
// nullopt when it holds anything else.
std::optional<bool> WholeNumberIsZero(const std::string& text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) ++begin;
  if (begin == end) return std::nullopt;
  bool zero = true;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    zero = zero && text[i] == '0';
  }
  return zero;
}

// The user's choice to ask for the password before the saver closes. Opened for reading only:
// storage that can't be written must not switch the check off. An integer counts as it stands
// and a text holding a whole number as that number (other programs store the setting as text).
// Any other value asks for the password: a broken setting must not switch the check off, and it
// raises no error and shows no box either, since an error at every key would leave the user no
// way to close the saver.
bool UserWantsPasswordCheck() {
  TRegistry registry(KEY_READ);
  TRegValue value;
  if (!registry.OpenKey(kDesktopSettingsKey, false) || !registry.GetData(kUsePasswordValueName, value)) return false;
  switch (RegDataTypeOf(value.Type)) {
    case rdInteger:
      return value.Data.size() != 4 || registry.ReadInteger(kUsePasswordValueName) != 0;
    case rdString:
    case rdExpandString:
      return !WholeNumberIsZero(registry.ReadString(kUsePasswordValueName)).value_or(false);
    default:
      return true;
  }
}

// True unless the system's password dialog exists and refuses: without the library or its entry
// there is no password to ask for.
bool PasswordAccepted(HWND owner) {
  TSystem& system = System();
  const TLibraryHandle library = system.OpenLibrary(SystemFolderPath() + kPasswordCheckLibrary);
  if (!library) return true;
  bool accepted = true;
  if (auto verify = reinterpret_cast<TVerifyScreenSavePwd>(system.LibraryEntry(library, "VerifyScreenSavePwd")))
    accepted = verify(owner) != 0;
  system.CloseLibrary(library);
  return accepted;
}

}  // namespace

std::string SystemFolderPath() {
  std::string path = System().SystemFolderPath();
  if (!EndsWithSeparator(path)) path += '/';
  return path;
}

void RequestPasswordChange(HWND ownerWindow) {
  TSystem& system = System();
  const TLibraryHandle library = system.OpenLibrary(SystemFolderPath() + kPasswordChangeLibrary);
  if (!library) return;
  if (auto change = reinterpret_cast<TPwdChangePasswordA>(system.LibraryEntry(library, "PwdChangePasswordA")))
    change("SCRSAVE", ownerWindow, 0, 0);  // the result tells nothing we act on
  system.CloseLibrary(library);
}

TScreenSaver::TScreenSaver(TComponent* owner) : TComponent(owner) {}

TScreenSaver::~TScreenSaver() {
  if (mutexHandle_) System().CloseHandle(mutexHandle_);
}

TForm* TScreenSaver::OwnerForm() const {
  if (!Owner()) return nullptr;
  auto* form = dynamic_cast<TForm*>(Owner());
  if (!form) throw Exception("Invalid class typecast");
  return form;
}

void TScreenSaver::Loaded() {
  TComponent::Loaded();
  if (Designing()) return;
  const std::vector<std::string> args = System().Arguments();
  const std::string letter = ModeLetter(args);
  if (args.empty() || letter == "C") {
    EnterSettingsMode();
  } else if (args.size() == 1) {
    EnterRunMode();
  } else if (letter == "A") {
    EnterPasswordChangeMode();
    RequestQuit();
  } else if (letter == "P") {
    EnterPreviewMode();
  } else {
    EnterRunMode();
  }
}

void TScreenSaver::EnterSettingsMode() {
  if (OnPropertiesRequested) {
    OnPropertiesRequested(this);
    RequestQuit();
  } else if (!AboutString.empty()) {
    ShowMessage(AboutString);  // the program goes on with the form as stored
  }
}

void TScreenSaver::EnterPasswordChangeMode() { RequestPasswordChange(WindowHandleArgument(System().Arguments())); }

void TScreenSaver::EnterPreviewMode() {
  const HWND preview = WindowHandleArgument(System().Arguments());
  if (Options.Contains(ssoAutoAdjustFormProperties)) {
    if (TForm* form = OwnerForm()) {
      TRect rect;
      if (System().GetWindowRect(preview, rect)) {
        form->SetBounds(0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top);
        form->BorderStyle = bsNone;
        form->ParentWindow = preview;
        form->Cursor = crNone;
      } else {
        // No preview window to live in (gone already, or not a handle at all): a window of its
        // own would only be a stray on the desktop, so the preview ends before any shows.
        ReportDiagnostic("preview window " + std::to_string(WindowHandleNumber(preview)) +
                         " not found; nothing to show");
        RequestQuit();
      }
      form->SetVisible(false);  // the run loop shows it
    }
  }
  if (OnPreview) OnPreview(this, preview);
}

void TScreenSaver::EnterRunMode() {
  bool alreadyExists = false;
  std::string failure;
  mutexHandle_ = System().CreateNamedMutex(kSingleInstanceMutexName, alreadyExists, failure);
  if (alreadyExists) {
    // Another saver runs: leave quietly, form and pointer untouched.
    RequestQuit();
    return;
  }
  // A lock that can't be made says nothing about another saver: a screen left unguarded would be
  // worse than two clocks, so the saver runs and says why it has no lock.
  if (!mutexHandle_) ReportDiagnostic("running without the single-instance lock: " + failure);
  if (Owner()) {
    if (Options.Contains(ssoAutoAdjustFormProperties)) {
      TForm* form = OwnerForm();
      form->FormStyle = fsStayOnTop;
      form->WindowState = wsMaximized;
      form->BorderStyle = bsNone;
      form->CoversAllMonitors = true;  // no monitor is left showing the desktop
    }
    if (Options.Contains(ssoAutoHookKeyboardEvents)) {
      TForm* form = OwnerForm();
      form->OnKeyPress = [this](TObject* sender, char& key) { HookedKeyPress(sender, key); };
      form->KeyPreview = true;  // keys reach the form before the focused control
    }
    if (Options.Contains(ssoAutoHookMouseEvents)) {
      OwnerForm()->OnMouseMoveForm = [this](TObject* sender, TShiftState shift, int x, int y) {
        HookedMouseMove(sender, shift, x, y);
      };
    }
    if (Options.Contains(ssoEnhancedMouseMoveDetection)) {
      pollTimer_ = new TTimer(this);
      pollTimer_->Interval = kCursorPollIntervalMs;
      pollTimer_->OnTimer = [this](TObject* sender) { CursorPollTick(sender); };
      pollTimer_->SetEnabled(true);
      CursorPollTick(this);  // the starting position
    }
  }
  if (OnExecute) OnExecute(this);
  System().ShowCursor(false);
}

bool TScreenSaver::TryCloseSaver() {
  bool canClose = true;
  if (OnCloseQuery) {
    OnCloseQuery(this, canClose);
    if (!canClose) return false;
  }
  if (UserWantsPasswordCheck()) {
    TForm* form = OwnerForm();
    canClose = PasswordAccepted(form ? form->Handle() : 0);
  }
  if (canClose) {
    System().ShowCursor(true);
    if (TForm* form = OwnerForm()) form->Close();
  }
  return canClose;
}

void TScreenSaver::HookedKeyPress(TObject*, char&) { TryCloseSaver(); }

void TScreenSaver::HookedMouseMove(TObject*, TShiftState, int, int) {
  if (mouseMoveAllowance_ > 0) {
    --mouseMoveAllowance_;
    return;
  }
  TryCloseSaver();
}

void TScreenSaver::CursorPollTick(TObject* sender) {
  TPoint position;
  if (!System().GetCursorPos(position)) return;  // no reading: nothing to compare or keep
  if (sender != this && (position.X != lastCursorX_ || position.Y != lastCursorY_)) {
    if (TryCloseSaver() && pollTimer_) pollTimer_->SetEnabled(false);
  }
  lastCursorX_ = position.X;
  lastCursorY_ = position.Y;
}

// TScreenSaver: the component that turns the form it sits on into a screensaver.
//
// Once the owner's description has been read (Loaded), it reads the command line and enters one
// mode for the rest of the program:
//   no argument, or mode letter C   settings: OnPropertiesRequested (then quit), or AboutString
//   one argument                     run
//   A with a handle                  password change through the system's dialog, then quit
//   P with a handle                  preview inside the system's preview window
//   anything else                    run
// Run mode keeps to one instance per user session (the named mutex "GLScene::ScreenSaver"),
// makes the form full screen, hides the pointer and closes the form once the close query passes
// (OnCloseQuery, then the system's screensaver password where the user's setting asks for it).
//
// The form steps need the owner to be a TForm: without an owner they are skipped; another kind
// of owner raises "Invalid class typecast" where a step reaches for the form.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "Forms.h"
#include "System.h"

enum TScreenSaverOption : std::uint8_t {
  ssoAutoAdjustFormProperties = 0,   // run: top-most, maximised, borderless; preview: fitted child
  ssoAutoHookKeyboardEvents = 1,     // run: a typed character runs the close query
  ssoAutoHookMouseEvents = 2,        // run: form mouse moves run it after an allowance of five
  ssoEnhancedMouseMoveDetection = 3  // run: a 500 ms pointer poll runs it when the pointer moved
};

// A set of options held in one byte, option n in bit n.
class TScreenSaverOptions {
 public:
  constexpr TScreenSaverOptions() = default;
  constexpr TScreenSaverOptions(std::initializer_list<TScreenSaverOption> options) {
    for (TScreenSaverOption option : options) bits_ |= Bit(option);
  }
  // Bits above the last option are dropped.
  static constexpr TScreenSaverOptions FromByte(std::uint8_t bits) {
    TScreenSaverOptions options;
    options.bits_ = bits & 0x0F;
    return options;
  }
  constexpr std::uint8_t Byte() const { return bits_; }
  constexpr bool Contains(TScreenSaverOption option) const { return (bits_ & Bit(option)) != 0; }
  constexpr void Include(TScreenSaverOption option) { bits_ |= Bit(option); }
  constexpr void Exclude(TScreenSaverOption option) { bits_ &= std::uint8_t(~Bit(option)); }
  friend constexpr bool operator==(TScreenSaverOptions, TScreenSaverOptions) = default;

 private:
  static constexpr std::uint8_t Bit(TScreenSaverOption option) { return std::uint8_t(1u << option); }
  std::uint8_t bits_ = 0;
};

using TScreenSaverPreviewEvent = std::function<void(TObject* sender, HWND previewHwnd)>;

inline constexpr char kSingleInstanceMutexName[] = "GLScene::ScreenSaver";
inline constexpr char kDesktopSettingsKey[] = "Control Panel\\Desktop";
inline constexpr char kUsePasswordValueName[] = "ScreenSaveUsePassword";
inline constexpr char kPasswordCheckLibrary[] = "password.cpl";
inline constexpr char kPasswordChangeLibrary[] = "mpr.dll";
// Entry points of those libraries, looked up through TSystem::LibraryEntry.
using TVerifyScreenSavePwd = int (*)(HWND owner);
using TPwdChangePasswordA = unsigned long (*)(const char* regKeyName, HWND owner, unsigned long, unsigned long);
inline constexpr int kCursorPollIntervalMs = 500;
inline constexpr int kIgnoredMouseMoves = 5;

class TScreenSaver : public TComponent {
 public:
  explicit TScreenSaver(TComponent* owner);
  ~TScreenSaver() override;  // releases the single-instance mutex

  TScreenSaverOptions Options{ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents,
                              ssoEnhancedMouseMoveDetection};
  // Kept for the stored descriptions; nothing reads it: the close query follows the system's
  // password setting whatever its value.
  bool HonourWindowsPassword = true;
  std::string AboutString;  // shown in settings mode when OnPropertiesRequested is unbound

  TNotifyEvent OnPropertiesRequested;  // settings mode
  TNotifyEvent OnExecute;              // run mode, after the form has been prepared
  TScreenSaverPreviewEvent OnPreview;  // preview mode, with the preview window's handle
  TCloseQueryEvent OnCloseQuery;       // first step of the close query; may veto

  // Reads the command line and enters the mode.
  void Loaded() override;

  void EnterSettingsMode();
  void EnterPasswordChangeMode();
  void EnterPreviewMode();
  void EnterRunMode();

  // The close query; when it passes, shows the pointer and closes the owner form. True when the
  // close went ahead. A password setting that can't be read as a number asks for the password.
  bool TryCloseSaver();
  // Bound to the owner form in run mode.
  void HookedKeyPress(TObject* sender, char& key);
  void HookedMouseMove(TObject* sender, TShiftState shift, int x, int y);
  // PollTimer's tick; called once at run-mode start with this component as sender, which only
  // records the position.
  void CursorPollTick(TObject* sender);

  // Read-only views of the private state.
  int MouseMoveAllowance() const { return mouseMoveAllowance_; }
  TTimer* PollTimer() const { return pollTimer_; }
  int LastCursorX() const { return lastCursorX_; }
  int LastCursorY() const { return lastCursorY_; }
  THandle MutexHandle() const { return mutexHandle_; }

 private:
  // The owner as a form; nullptr without an owner. Raises "Invalid class typecast" for an owner
  // that is not a form.
  TForm* OwnerForm() const;

  int mouseMoveAllowance_ = kIgnoredMouseMoves;  // owner-form mouse moves still to ignore
  TTimer* pollTimer_ = nullptr;                  // owned through the component tree
  int lastCursorX_ = 0, lastCursorY_ = 0;        // screen pixels, at the last poll
  THandle mutexHandle_ = 0;
};

// The system folder, always ending in a path separator; a lone separator when unknown.
std::string SystemFolderPath();

// Runs the system's screensaver password-change dialog, owned by ownerWindow, and returns when
// it closes. Does nothing when the system has no such dialog.
void RequestPasswordChange(HWND ownerWindow);

// A fake platform for the screensaver host's tests: the stub system of StubPlatform.h with the
// pointer, foreign windows, mutexes and password libraries as plain fields, the recording
// backend, and a fixture that builds a main form with a saver on it the way the
// toolkit loads a description. The registry is the real one, in a private temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Registry.h"
#include "ScreenSaver.h"
#include "StubPlatform.h"
#include "RegistryFixture.h"
#include "TestEnvironment.h"

// ---- Password libraries ---------------------------------------------------------------------

// What the fake password entry points were called with.
struct TPasswordCalls {
  int changeCalls = 0;
  std::string changeKeyName;
  HWND changeOwner = 0;
  int verifyCalls = 0;
  HWND verifyOwner = 0;
};
inline TPasswordCalls passwordCalls;

inline unsigned long FakePwdChangePassword(const char* regKeyName, HWND owner, unsigned long, unsigned long) {
  ++passwordCalls.changeCalls;
  passwordCalls.changeKeyName = regKeyName ? regKeyName : "(null)";
  passwordCalls.changeOwner = owner;
  return 0;
}
inline int FakeVerifyCorrectPassword(HWND owner) {
  ++passwordCalls.verifyCalls;
  passwordCalls.verifyOwner = owner;
  return 1;
}
inline int FakeVerifyWrongPassword(HWND owner) {
  ++passwordCalls.verifyCalls;
  passwordCalls.verifyOwner = owner;
  return 0;
}

// ---- System ---------------------------------------------------------------------------------

// The stub system with the pointer, foreign windows, mutexes and password libraries as fields.
class TFakeSystem : public TStubSystem {
 public:
  static constexpr TLibraryHandle kCheckLibrary = 1, kChangeLibrary = 2;

  TPoint cursor;
  bool cursorReadable = true;
  std::map<HWND, TRect> windows;  // foreign windows by handle
  std::map<std::string, int> mutexHolders;  // open handles per mutex name
  std::map<THandle, std::string> openMutexes;
  std::vector<THandle> closedHandles;
  bool mutexCreationFails = false;
  std::string systemFolder = "/fake/system32/";
  bool checkLibraryPresent = true, changeLibraryPresent = true, entriesPresent = true;
  bool passwordCorrect = true;
  int libraryOpens = 0, libraryCloses = 0;

  TFakeSystem() { programPath = "/fake/bin/zindleclock"; }

  bool GetCursorPos(TPoint& position) override {
    if (cursorReadable) position = cursor;
    return cursorReadable;
  }
  bool GetWindowRect(HWND window, TRect& rect) override {
    auto found = windows.find(window);
    if (found == windows.end()) return false;
    rect = found->second;
    return true;
  }
  THandle CreateNamedMutex(const std::string& name, bool& alreadyExists, std::string& failure) override {
    alreadyExists = false;
    failure.clear();
    if (mutexCreationFails) return failure = "no lock for you", 0;
    alreadyExists = mutexHolders[name]++ > 0;
    const THandle handle = nextHandle_++;
    openMutexes[handle] = name;
    return handle;
  }
  void CloseHandle(THandle handle) override {
    closedHandles.push_back(handle);
    auto found = openMutexes.find(handle);
    if (found == openMutexes.end()) return;
    --mutexHolders[found->second];
    openMutexes.erase(found);
  }
  bool MutexHeld(const std::string& name) { return mutexHolders[name] > 0; }

  std::string SystemFolderPath() override { return systemFolder; }
  TLibraryHandle OpenLibrary(const std::string& path) override {
    TLibraryHandle library = 0;
    if (checkLibraryPresent && path == systemFolder + kPasswordCheckLibrary) library = kCheckLibrary;
    if (changeLibraryPresent && path == systemFolder + kPasswordChangeLibrary) library = kChangeLibrary;
    if (library) ++libraryOpens;
    return library;
  }
  void* LibraryEntry(TLibraryHandle library, const std::string& name) override {
    if (!entriesPresent) return nullptr;
    if (library == kCheckLibrary && name == "VerifyScreenSavePwd")
      return reinterpret_cast<void*>(passwordCorrect ? &FakeVerifyCorrectPassword : &FakeVerifyWrongPassword);
    if (library == kChangeLibrary && name == "PwdChangePasswordA") return reinterpret_cast<void*>(&FakePwdChangePassword);
    return nullptr;
  }
  void CloseLibrary(TLibraryHandle) override { ++libraryCloses; }

 private:
  THandle nextHandle_ = 100;
};

// ---- Environment ----------------------------------------------------------------------------

// Stores the user's "ask for the password" setting as the control panel would.
inline void StoreUsePassword(const TRegValue& value) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kDesktopSettingsKey, true));
  registry.PutData(kUsePasswordValueName, value);
}
inline void StoreUsePassword(int value) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kDesktopSettingsKey, true));
  registry.WriteInteger(kUsePasswordValueName, value);
}

// ---- Fixture --------------------------------------------------------------------------------

class SaverTest : public ::testing::Test {
 protected:
  SaverTest() {
    SetSystem(&system);
    SetBackend(&backend);
    passwordCalls = {};
    app = std::make_unique<TApplication>();
  }
  ~SaverTest() override {
    EndProgram();
    SetBackend(nullptr);
    SetSystem(nullptr);
  }

  // The main form as stored (framed, 285,271 764x540) with a saver on it; configure sets the
  // saver's stored properties before loading finishes and the saver enters its mode.
  TScreenSaver& StartSaver(const std::vector<std::string>& args,
                           const std::function<void(TScreenSaver&)>& configure = {}) {
    system.arguments = args;
    form = new TForm(app.get());
    form->SetBounds(285, 271, 764, 540);
    app->MainForm = form;
    saver = new TScreenSaver(form);
    if (configure) configure(*saver);
    form->AfterConstruction();
    return *saver;
  }

  // The application frees its forms, as at the end of the program.
  void EndProgram() {
    app.reset();
    form = nullptr;
    saver = nullptr;
  }

  // A fresh program on a fresh platform, for the next case of a table.
  void RestartProgram() {
    EndProgram();
    system = TFakeSystem();
    backend = TRecordingBackend();
    passwordCalls = {};
    app = std::make_unique<TApplication>();
  }

  // A typed character, as the backend delivers it to the form.
  void TypeKey(char key = 'x') {
    ASSERT_TRUE(form->OnKeyPress) << "no key hook bound";
    form->OnKeyPress(form, key);
  }

  TPrivateRegistry privateRegistry;  // a private home on Linux, a private HKEY_CURRENT_USER on Windows
  TFakeSystem system;
  TRecordingBackend backend;
  std::unique_ptr<TApplication> app;
  TForm* form = nullptr;
  TScreenSaver* saver = nullptr;
};

// The options of the clock's own saver.
inline const TScreenSaverOptions kProgramOptions{ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents};

// The saver's modes as the command line selects them, and what each does to the form, the
// pointer, the single-instance mutex and the application's quit request.
#include "SaverTestPlatform.h"

namespace {

enum class TMode { None, Settings, PasswordChange, Preview, Run };

const char* ModeName(TMode mode) {
  switch (mode) {
    case TMode::None: return "none";
    case TMode::Settings: return "settings";
    case TMode::PasswordChange: return "password change";
    case TMode::Preview: return "preview";
    case TMode::Run: return "run";
  }
  return "?";
}

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += "[" + a + "]";
  return shown.empty() ? "(no argument)" : shown;
}

class SaverModes : public SaverTest {
 protected:
  // Starts a saver with every event bound and tells which mode it entered.
  TMode EnterMode(const std::vector<std::string>& args) {
    TMode entered = TMode::None;
    StartSaver(args, [&](TScreenSaver& s) {
      s.OnPropertiesRequested = [&](TObject*) { entered = TMode::Settings; };
      s.OnPreview = [&](TObject*, HWND) { entered = TMode::Preview; };
      s.OnExecute = [&](TObject*) { entered = TMode::Run; };
    });
    if (passwordCalls.changeCalls > 0) entered = TMode::PasswordChange;
    return entered;
  }
};

TEST_F(SaverModes, CommandLinesSelectTheMode) {
  struct Case {
    std::vector<std::string> args;
    TMode mode;
  };
  const Case cases[] = {
      {{}, TMode::Settings},
      {{"/c"}, TMode::Settings},
      {{"/c:1234"}, TMode::Settings},
      {{"-C"}, TMode::Settings},
      {{"/c", "1234"}, TMode::Settings},  // the handle is ignored
      {{"xc", "1", "2"}, TMode::Settings},
      {{"/s"}, TMode::Run},
      {{"/S"}, TMode::Run},
      {{"-s"}, TMode::Run},
      {{"/p"}, TMode::Run},  // preview and password change need a handle
      {{"/a"}, TMode::Run},
      {{"/x"}, TMode::Run},
      {{"s"}, TMode::Run},  // a one-character word has no mode letter
      {{""}, TMode::Run},
      {{"/s extra"}, TMode::Run},
      {{"/s", "5"}, TMode::Run},
      {{"/x", "5"}, TMode::Run},
      {{"", "1234"}, TMode::Run},
      {{"/\xC3\xA9", "5"}, TMode::Run},
      {{"/p", "1234"}, TMode::Preview},
      {{"-P", "1234", "extra"}, TMode::Preview},
      {{"/a", "1234"}, TMode::PasswordChange},
      {{"xA", "junk"}, TMode::PasswordChange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    RestartProgram();
    system.windows[1234] = {10, 20, 162, 132};

    EXPECT_EQ(ModeName(EnterMode(c.args)), std::string(ModeName(c.mode)));
    const bool quits = c.mode == TMode::Settings || c.mode == TMode::PasswordChange;
    EXPECT_EQ(app->Terminated(), quits);
    EXPECT_EQ(system.MutexHeld(kSingleInstanceMutexName), c.mode == TMode::Run);
    EXPECT_EQ(system.cursorCount, c.mode == TMode::Run ? -1 : 0);
  }
}

TEST_F(SaverModes, DefaultsAreTheStoredDefaults) {
  TScreenSaver fresh(nullptr);
  EXPECT_EQ(fresh.Options.Byte(), 11);
  EXPECT_TRUE(fresh.HonourWindowsPassword);
  EXPECT_EQ(fresh.AboutString, "");
  EXPECT_EQ(fresh.MouseMoveAllowance(), 5);
  EXPECT_EQ(fresh.PollTimer(), nullptr);
  EXPECT_EQ(fresh.MutexHandle(), 0u);
  EXPECT_EQ(kProgramOptions.Byte(), 3);
  EXPECT_EQ(TScreenSaverOptions::FromByte(0xF4), TScreenSaverOptions{ssoAutoHookMouseEvents});
}

// ---- Run mode -------------------------------------------------------------------------------

TEST_F(SaverModes, RunModeMakesTheFormAFullScreenSaver) {
  bool earlierKeyHandlerRan = false;
  bool formReadyAtExecute = false;
  int cursorCountAtExecute = 1;
  system.cursor = {300, 400};
  TScreenSaver& s = StartSaver({"/s"}, [&](TScreenSaver& s) {
    form->OnKeyPress = [&](TObject*, char&) { earlierKeyHandlerRan = true; };
    s.OnExecute = [&](TObject* sender) {
      EXPECT_EQ(sender, saver);
      formReadyAtExecute = form->FormStyle == fsStayOnTop && form->KeyPreview;
      cursorCountAtExecute = system.cursorCount;
    };
  });

  EXPECT_EQ(form->FormStyle, fsStayOnTop);
  EXPECT_EQ(form->WindowState, wsMaximized);
  EXPECT_EQ(form->BorderStyle, bsNone);
  EXPECT_TRUE(form->KeyPreview);
  EXPECT_FALSE(form->OnMouseMoveForm);  // mouse hook not among the default options
  EXPECT_TRUE(formReadyAtExecute);
  EXPECT_EQ(cursorCountAtExecute, 0);  // the pointer goes after OnExecute
  EXPECT_EQ(system.cursorCount, -1);
  EXPECT_TRUE(system.MutexHeld(kSingleInstanceMutexName));
  EXPECT_FALSE(app->Terminated());

  ASSERT_NE(s.PollTimer(), nullptr);
  EXPECT_EQ(s.PollTimer()->Owner(), &s);
  EXPECT_EQ(s.PollTimer()->Interval, 500);
  EXPECT_TRUE(s.PollTimer()->Enabled());
  EXPECT_EQ(backend.startedTimers, std::vector<TTimer*>{s.PollTimer()});
  EXPECT_EQ(s.LastCursorX(), 300);
  EXPECT_EQ(s.LastCursorY(), 400);

  // The key hook replaced the form's own handler.
  TypeKey();
  EXPECT_FALSE(earlierKeyHandlerRan);
  EXPECT_TRUE(app->Terminated());
}

TEST_F(SaverModes, RunModeWithTheProgramsOptionsHooksKeysOnly) {
  TScreenSaver& s = StartSaver({"/s"}, [](TScreenSaver& s) { s.Options = kProgramOptions; });
  EXPECT_EQ(form->FormStyle, fsStayOnTop);
  EXPECT_TRUE(form->OnKeyPress);
  EXPECT_FALSE(form->OnMouseMoveForm);
  EXPECT_EQ(s.PollTimer(), nullptr);
  EXPECT_TRUE(backend.startedTimers.empty());
}

TEST_F(SaverModes, RunModeWithoutOptionsLeavesTheFormButTakesTheMutexAndPointer) {
  StartSaver({"/s"}, [](TScreenSaver& s) { s.Options = {}; });
  EXPECT_EQ(form->FormStyle, fsNormal);
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_FALSE(form->KeyPreview);
  EXPECT_FALSE(form->OnKeyPress);
  EXPECT_EQ(system.cursorCount, -1);
  EXPECT_TRUE(system.MutexHeld(kSingleInstanceMutexName));
}

TEST_F(SaverModes, SecondInstanceQuitsAndTouchesNothing) {
  struct Case {
    const char* name;
    bool otherInstanceRuns, creationFails;
  };
  for (const Case c : {Case{"another saver runs", true, false}, Case{"mutex can't be created", false, true}}) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    if (c.otherInstanceRuns) system.mutexHolders[kSingleInstanceMutexName] = 1;
    system.mutexCreationFails = c.creationFails;
    bool executed = false;
    TScreenSaver& s = StartSaver({"/s"}, [&](TScreenSaver& s) { s.OnExecute = [&](TObject*) { executed = true; }; });

    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(executed);
    EXPECT_EQ(system.cursorCount, 0);
    EXPECT_EQ(form->FormStyle, fsNormal);
    EXPECT_EQ(form->WindowState, wsNormal);
    EXPECT_EQ(form->BorderStyle, bsSizeable);
    EXPECT_FALSE(form->KeyPreview);
    EXPECT_FALSE(form->OnKeyPress);
    EXPECT_EQ(s.PollTimer(), nullptr);
    EXPECT_EQ(s.MutexHandle() != 0, c.otherInstanceRuns);  // kept, to be closed at the end

    const THandle handle = s.MutexHandle();
    EndProgram();
    EXPECT_EQ(system.closedHandles, handle ? std::vector<THandle>{handle} : std::vector<THandle>{});
  }
}

TEST_F(SaverModes, TwoSaversShareTheMutexUntilTheFirstIsFreed) {
  TScreenSaver& first = StartSaver({"/s"});
  const THandle firstHandle = first.MutexHandle();
  ASSERT_NE(firstHandle, 0u);
  EXPECT_FALSE(app->Terminated());

  auto* otherForm = new TForm(app.get());
  auto* other = new TScreenSaver(otherForm);
  otherForm->AfterConstruction();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(otherForm->FormStyle, fsNormal);
  EXPECT_EQ(system.cursorCount, -1);  // only the first hid the pointer
  EXPECT_NE(other->MutexHandle(), 0u);

  EndProgram();
  EXPECT_FALSE(system.MutexHeld(kSingleInstanceMutexName));
  EXPECT_EQ(system.closedHandles.size(), 2u);
}

// ---- Settings mode --------------------------------------------------------------------------

TEST_F(SaverModes, SettingsModeRaisesThePropertiesRequestThenQuits) {
  TObject* sender = nullptr;
  bool quitPendingInHandler = true;
  TScreenSaver& s = StartSaver({"/c"}, [&](TScreenSaver& s) {
    s.AboutString = "not shown when the handler is bound";
    s.OnPropertiesRequested = [&](TObject* from) {
      sender = from;
      quitPendingInHandler = app->Terminated();
    };
  });
  EXPECT_EQ(sender, &s);
  EXPECT_FALSE(quitPendingInHandler);
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_EQ(s.MutexHandle(), 0u);
}

TEST_F(SaverModes, SettingsModeWithoutAHandlerShowsTheAboutTextAndGoesOn) {
  StartSaver({}, [](TScreenSaver& s) { s.AboutString = "Zindle Clock saver"; });
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, "Zindle Clock saver");
  EXPECT_EQ(backend.messageBoxes[0].caption, app->Title);
  EXPECT_EQ(backend.messageBoxes[0].icon, TMessageIcon::Plain);
  EXPECT_FALSE(app->Terminated());
}

TEST_F(SaverModes, SettingsModeWithNothingToShowDoesNothing) {
  StartSaver({"/c"});
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_EQ(system.cursorCount, 0);
}

// ---- Password-change mode -------------------------------------------------------------------

TEST_F(SaverModes, PasswordChangeCallsTheSystemDialogThenQuits) {
  StartSaver({"/a", "1234"});
  EXPECT_EQ(passwordCalls.changeCalls, 1);
  EXPECT_EQ(passwordCalls.changeKeyName, "SCRSAVE");
  EXPECT_EQ(passwordCalls.changeOwner, 1234u);
  EXPECT_EQ(system.libraryOpens, 1);
  EXPECT_EQ(system.libraryCloses, 1);
  EXPECT_TRUE(app->Terminated());
  EXPECT_FALSE(system.MutexHeld(kSingleInstanceMutexName));
}

TEST_F(SaverModes, PasswordChangeWithoutTheSystemDialogQuitsSilently) {
  struct Case {
    const char* name;
    bool libraryPresent, entryPresent;
    int opens;
  };
  for (const Case c : {Case{"no library", false, true, 0}, Case{"no entry", true, false, 1}}) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    system.changeLibraryPresent = c.libraryPresent;
    system.entriesPresent = c.entryPresent;
    StartSaver({"/a", "1234"});
    EXPECT_EQ(passwordCalls.changeCalls, 0);
    EXPECT_EQ(system.libraryOpens, c.opens);
    EXPECT_EQ(system.libraryCloses, c.opens);
    EXPECT_TRUE(backend.messageBoxes.empty());
    EXPECT_TRUE(app->Terminated());
  }
}

TEST(SystemFolderPath, AlwaysEndsInASeparator) {
  TFakeSystem system;
  SetSystem(&system);
  for (auto [folder, expected] : {std::pair{"/fake/system32/", "/fake/system32/"}, {"/fake/system32", "/fake/system32/"},
                                  {"C:\\WINDOWS\\system32\\", "C:\\WINDOWS\\system32\\"}, {"", "/"}}) {
    system.systemFolder = folder;
    EXPECT_EQ(SystemFolderPath(), expected) << folder;
  }
  SetSystem(nullptr);
}

// ---- Preview mode ---------------------------------------------------------------------------

TEST_F(SaverModes, PreviewFitsTheFormIntoThePreviewWindow) {
  system.windows[1234] = {10, 20, 162, 132};
  HWND previewed = 0;
  StartSaver({"/p", "1234"}, [&](TScreenSaver& s) {
    s.OnPreview = [&](TObject* sender, HWND hwnd) {
      EXPECT_EQ(sender, saver);
      previewed = hwnd;
    };
  });
  form->Show();  // as the run loop does
  form->Hide();
  EXPECT_EQ(previewed, 1234u);
  EXPECT_EQ(form->Left, 0);
  EXPECT_EQ(form->Top, 0);
  EXPECT_EQ(form->Width, 152);
  EXPECT_EQ(form->Height, 112);
  EXPECT_EQ(form->BorderStyle, bsNone);
  EXPECT_EQ(form->ParentWindow, 1234u);
  EXPECT_EQ(form->Cursor, crNone);
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(system.cursorCount, 0);
  EXPECT_TRUE(system.openMutexes.empty());
  EXPECT_FALSE(form->OnKeyPress);
  EndProgram();
  EXPECT_TRUE(system.closedHandles.empty());
}

TEST_F(SaverModes, PreviewFitsTheFormOnlyWithAutoAdjust) {
  system.windows[1234] = {10, 20, 162, 132};
  HWND previewed = 0;
  StartSaver({"/p", "1234"}, [&](TScreenSaver& s) {
    s.Options = {ssoAutoHookKeyboardEvents, ssoAutoHookMouseEvents, ssoEnhancedMouseMoveDetection};
    s.OnPreview = [&](TObject*, HWND hwnd) { previewed = hwnd; };
  });
  EXPECT_EQ(previewed, 1234u);
  EXPECT_EQ(form->Width, 764);
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_EQ(form->ParentWindow, 0u);
  EXPECT_EQ(form->Cursor, crDefault);
  EXPECT_FALSE(form->OnKeyPress);
  EXPECT_FALSE(form->OnMouseMoveForm);
}

TEST_F(SaverModes, PreviewOfSomethingThatIsNoWindowKeepsANormalWindow) {
  struct Case {
    std::string handleText;
    HWND handle;
  };
  const Case cases[] = {{"abc", 0}, {"0", 0}, {"99999999999999999999", 0}, {"-1", 0}, {"4321", 4321}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handleText);
    RestartProgram();
    system.windows[1234] = {10, 20, 162, 132};
    HWND previewed = 1;
    testing::internal::CaptureStderr();
    StartSaver({"/p", c.handleText}, [&](TScreenSaver& s) { s.OnPreview = [&](TObject*, HWND hwnd) { previewed = hwnd; }; });
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("preview window " + std::to_string(c.handle) + " not found"), std::string::npos) << errors;
    EXPECT_EQ(previewed, c.handle);
    EXPECT_EQ(form->Left, 285);
    EXPECT_EQ(form->Top, 271);
    EXPECT_EQ(form->Width, 764);
    EXPECT_EQ(form->Height, 540);
    EXPECT_EQ(form->BorderStyle, bsSizeable);
    EXPECT_EQ(form->ParentWindow, 0u);
    EXPECT_EQ(form->Cursor, crDefault);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(backend.messageBoxes.empty());
  }
}

// ---- Owners that are not forms --------------------------------------------------------------

TEST_F(SaverModes, AnOwnerThatIsNoFormIsAnInvalidTypecast) {
  system.windows[1234] = {10, 20, 162, 132};
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/s"}, {"/p", "1234"}}) {
    SCOPED_TRACE(Shown(args));
    system.args = args;
    backend.messageBoxes.clear();
    TComponent owner(nullptr);
    auto* s = new TScreenSaver(&owner);
    app->Guard([&] { s->Loaded(); });  // as AfterConstruction reports it
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, "Invalid class typecast.");
    EXPECT_EQ(backend.messageBoxes[0].icon, TMessageIcon::Error);
  }
}

TEST_F(SaverModes, WithoutAnOwnerTheFormStepsAreSkipped) {
  system.windows[1234] = {10, 20, 162, 132};
  system.args = {"/s"};
  {
    TScreenSaver s(nullptr);
    bool executed = false;
    s.OnExecute = [&](TObject*) { executed = true; };
    s.Loaded();
    EXPECT_TRUE(executed);
    EXPECT_EQ(s.PollTimer(), nullptr);
    EXPECT_EQ(system.cursorCount, -1);
    EXPECT_TRUE(system.MutexHeld(kSingleInstanceMutexName));
  }
  EXPECT_FALSE(system.MutexHeld(kSingleInstanceMutexName));

  system.args = {"/p", "1234"};
  TScreenSaver preview(nullptr);
  HWND previewed = 0;
  preview.OnPreview = [&](TObject*, HWND hwnd) { previewed = hwnd; };
  preview.Loaded();
  EXPECT_EQ(previewed, 1234u);
  EXPECT_TRUE(backend.messageBoxes.empty());
}

}  // namespace

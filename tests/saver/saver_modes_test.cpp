// The saver's modes as the command line selects them, and what each does to the form, the
// pointer, the single-instance mutex and the application's quit request.
#include "SaverTestPlatform.h"

namespace {

// Loads a saver under a given command line and tells the mode from which event it raised, then
// checks what the mode did to the form, the pointer, the mutex and the quit request. Run mode
// takes the mutex and hides the pointer, preview touches neither, and password change raises no
// event, so it is recognised by the call to the fake library. None is the starting value and
// remains when nothing was raised.
enum class TMode { None, Settings, PasswordChange, Preview, Run };

// Names let a failed comparison print the mode as words instead of a bare enum value.
const char* ModeName(TMode mode) {
  switch (mode) {
    case TMode::None: return "none";
    case TMode::Settings: return "settings";
    case TMode::PasswordChange: return "password change";
    case TMode::Preview: return "preview";
    case TMode::Run: return "run";
  }
  // Reached just for a value outside the enumerators; it gives each path a result.
  return "?";
}

// The brackets keep an empty argument visible: {""} prints as "[]", while an empty list prints as
// "(no argument)".
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += "[" + a + "]";
  return shown.empty() ? "(no argument)" : shown;
}

class SaverModes : public SaverTest {
 protected:
  // Starts a saver with every event bound and tells which mode it entered.
  TMode EnterMode(const std::vector<std::string>& args) {
    // The handlers write to this local by reference. That works because they run inside
    // StartSaver, while it still exists.
    TMode entered = TMode::None;
    StartSaver(args, [&](TScreenSaver& s) {
      s.OnPropertiesRequested = [&](TObject*) { entered = TMode::Settings; };
      s.OnPreview = [&](TObject*, HWND) { entered = TMode::Preview; };
      s.OnExecute = [&](TObject*) { entered = TMode::Run; };
    });
    // The call counter has to be 0 beforehand, which the fixture and RestartProgram see to. The
    // fake change library must be present too, or this mode would come back as None.
    if (passwordCalls.changeCalls > 0) entered = TMode::PasswordChange;
    return entered;
  }
};

TEST_F(SaverModes, CommandLinesSelectTheMode) {
  struct Case {
    std::vector<std::string> args;
    TMode mode;
  };
  // No argument at all means settings, but an empty first argument means run. A second argument
  // makes a difference for the letters P and A: "/p" alone runs, "/p 1234" previews. "junk" is
  // enough for a password change, so there the argument has to be present, not to be a number.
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
    // The preview rows need this window to exist, since a handle that names none ends the program
    // and would break the quit check below. It has to come after RestartProgram, which replaces
    // the whole fake system.
    system.windows[WindowHandleFromNumber(1234)] = {10, 20, 162, 132};

    // Wrapping one side in std::string compares the text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(ModeName(EnterMode(c.args)), std::string(ModeName(c.mode)));
    const bool quits = c.mode == TMode::Settings || c.mode == TMode::PasswordChange;
    EXPECT_EQ(app->Terminated(), quits);
    EXPECT_EQ(system.MutexHeld(kSingleInstanceMutexName), c.mode == TMode::Run);
    EXPECT_EQ(system.cursorCount, c.mode == TMode::Run ? -1 : 0);
  }
}

// The option byte 11 is 8 + 2 + 1: auto-adjust, key hook and pointer poll, without the mouse hook,
// whose bit is 4. In 0xF4 the bits above the four options are dropped and that 4 is left.
TEST_F(SaverModes, DefaultsAreTheStoredDefaults) {
  // Loaded is not called here, so the saver enters no mode and has neither a timer nor a mutex
  // handle yet.
  TScreenSaver fresh(nullptr);
  EXPECT_EQ(fresh.Options.Byte(), 11);
  EXPECT_TRUE(fresh.HonourWindowsPassword);
  EXPECT_EQ(fresh.AboutString, "");
  EXPECT_EQ(fresh.MouseMoveAllowance(), 5);
  EXPECT_EQ(fresh.PollTimer(), nullptr);
  EXPECT_EQ(fresh.MutexHandle(), 0u);
  EXPECT_EQ(TScreenSaverOptions::FromByte(0xF4), TScreenSaverOptions{ssoAutoHookMouseEvents});
}

// ---- Run mode -------------------------------------------------------------------------------

// Each option prepares its own part of the form; the mutex and the hidden pointer come with run
// mode whatever the options. OnExecute sees the form prepared, before the pointer goes.
TEST_F(SaverModes, RunModeOptionsEachPrepareTheirPartOfTheForm) {
  struct Case {
    const char* name;
    TScreenSaverOptions options;
    bool fullScreen, keys, mouse, poll;
  };
  // The four flags say which parts of the form an option set should prepare. The row for the
  // defaults reads them from a new saver, so a changed default shows up as a failure there.
  const Case cases[] = {
      {"none", {}, false, false, false, false},
      {"auto-adjust", {ssoAutoAdjustFormProperties}, true, false, false, false},
      {"keys", {ssoAutoHookKeyboardEvents}, false, true, false, false},
      {"mouse", {ssoAutoHookMouseEvents}, false, false, true, false},
      {"pointer poll", {ssoEnhancedMouseMoveDetection}, false, false, false, true},
      {"the clock's own", kProgramOptions, true, true, false, false},
      {"the defaults", TScreenSaver(nullptr).Options, true, true, false, true},
      {"all",
       {ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents, ssoAutoHookMouseEvents, ssoEnhancedMouseMoveDetection},
       true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    // Away from the initial 0, 0, so that a recorded position can be told from one that was not
    // touched.
    system.cursor = {300, 400};
    bool earlierKeyHandlerRan = false, preparedAtExecute = false;
    // Starts at 1, which is neither the 0 expected in OnExecute nor the -1 after it, so a handler
    // that didn't run fails the check.
    int cursorCountAtExecute = 1;
    TScreenSaver& s = StartSaver({"/s"}, [&](TScreenSaver& s) {
      s.Options = c.options;
      // Stands for a key handler of the form's own, bound before the saver loads. The form already
      // exists here, because StartSaver creates it before calling this.
      form->OnKeyPress = [&](TObject*, char&) { earlierKeyHandlerRan = true; };
      s.OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, saver);
        // Each comparison asks whether a part is prepared exactly when its option is set, so an
        // unwanted change fails as well as a missing one. The result is kept in a flag and checked
        // after the start.
        preparedAtExecute = (form->BorderStyle == bsNone) == c.fullScreen && form->KeyPreview == c.keys &&
                            bool(form->OnMouseMoveForm) == c.mouse && (saver->PollTimer() != nullptr) == c.poll;
        cursorCountAtExecute = system.cursorCount;
      };
    });

    EXPECT_EQ(form->FormStyle, c.fullScreen ? fsStayOnTop : fsNormal);
    EXPECT_EQ(form->WindowState, c.fullScreen ? wsMaximized : wsNormal);
    EXPECT_EQ(form->BorderStyle, c.fullScreen ? bsNone : bsSizeable);
    EXPECT_EQ(form->CoversAllMonitors, c.fullScreen);
    EXPECT_EQ(form->KeyPreview, c.keys);
    EXPECT_EQ(bool(form->OnMouseMoveForm), c.mouse);
    EXPECT_TRUE(preparedAtExecute);
    EXPECT_EQ(cursorCountAtExecute, 0);  // the pointer goes after OnExecute
    EXPECT_EQ(system.cursorCount, -1);
    EXPECT_TRUE(system.MutexHeld(kSingleInstanceMutexName));
    EXPECT_FALSE(app->Terminated());
    if (c.poll) {
      // Stops the test here when there is no timer, because the next lines use the pointer.
      ASSERT_NE(s.PollTimer(), nullptr);
      EXPECT_EQ(s.PollTimer()->Owner(), &s);
      EXPECT_EQ(s.PollTimer()->Interval, 500);
      EXPECT_TRUE(s.PollTimer()->Enabled());
      // The list has to hold this one timer once, so a second start or another timer would fail.
      EXPECT_EQ(backend.StartedTimers, std::vector<TTimer*>{s.PollTimer()});
    } else {
      EXPECT_EQ(s.PollTimer(), nullptr);
      EXPECT_TRUE(backend.StartedTimers.empty());
    }
    // The start poll only records the pointer.
    EXPECT_EQ(s.LastCursorX(), c.poll ? 300 : 0);
    EXPECT_EQ(s.LastCursorY(), c.poll ? 400 : 0);

    // The key hook replaces the form's own handler; without it the form's own handler stays.
    TypeKey();
    // With the key option the hook takes the handler's place and, as no password is set, the key
    // ends the program. Without it the form's handler runs and the program goes on.
    EXPECT_EQ(earlierKeyHandlerRan, !c.keys);
    EXPECT_EQ(app->Terminated(), c.keys);
  }
}

// Another saver holding the lock ends this one quietly, form and pointer untouched. A lock that
// can't be made at all tells nothing of another saver: this one runs, and says on standard error
// why it has no lock.
TEST_F(SaverModes, ASecondInstanceQuitsButALockThatCannotBeMadeDoesNotStopTheSaver) {
  struct Case {
    const char* name;
    bool otherInstanceRuns, creationFails;
    bool runs;
    std::string note;
  };
  // The end of the expected note, "no lock for you", is the failure text that the fake system
  // hands back.
  const Case cases[] = {
      {"another saver runs", true, false, false, ""},
      {"the lock can't be made", false, true, true, "zindleclock: running without the single-instance lock: no lock for you\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    // A count of 1 stands for the other program's open handle. The next creation then reports that
    // the mutex exists, yet still returns a handle of its own.
    if (c.otherInstanceRuns) system.mutexHolders[kSingleInstanceMutexName] = 1;
    system.mutexCreationFails = c.creationFails;
    bool executed = false;
    ::testing::internal::CaptureStderr();
    TScreenSaver& s = StartSaver({"/s"}, [&](TScreenSaver& s) { s.OnExecute = [&](TObject*) { executed = true; }; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.note);

    EXPECT_EQ(app->Terminated(), !c.runs);
    EXPECT_EQ(executed, c.runs);
    EXPECT_EQ(system.cursorCount, c.runs ? -1 : 0);
    EXPECT_EQ(form->FormStyle, c.runs ? fsStayOnTop : fsNormal);
    EXPECT_EQ(form->WindowState, c.runs ? wsMaximized : wsNormal);
    EXPECT_EQ(form->BorderStyle, c.runs ? bsNone : bsSizeable);
    EXPECT_EQ(form->KeyPreview, c.runs);
    EXPECT_EQ(bool(form->OnKeyPress), c.runs);
    EXPECT_EQ(s.PollTimer() != nullptr, c.runs);  // the default options poll the pointer
    // The saver that quits still owns the handle it opened. In the other row creation failed and
    // returned 0, so there is nothing to keep.
    EXPECT_EQ(s.MutexHandle() != 0, c.otherInstanceRuns);  // kept, to be closed at the end

    // Read before EndProgram, which frees the saver.
    const THandle handle = s.MutexHandle();
    EndProgram();
    // A real handle is closed exactly once, and a handle of 0 is not passed to CloseHandle at all.
    EXPECT_EQ(system.closedHandles, handle ? std::vector<THandle>{handle} : std::vector<THandle>{});
  }
}

TEST_F(SaverModes, TwoSaversShareTheMutexUntilTheFirstIsFreed) {
  TScreenSaver& first = StartSaver({"/s"});
  const THandle firstHandle = first.MutexHandle();
  ASSERT_NE(firstHandle, 0u);
  EXPECT_FALSE(app->Terminated());

  // Built by hand, because StartSaver would overwrite the fixture's form and saver. Both forms
  // belong to the same application, so its quit request is shared.
  auto* otherForm = new TForm(app.get());
  auto* other = new TScreenSaver(otherForm);
  // Loading the second saver opens the mutex while the first one holds it. It sees the name in use
  // and asks the application to quit, leaving its own form as it was.
  otherForm->AfterConstruction();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(otherForm->FormStyle, fsNormal);
  EXPECT_EQ(system.cursorCount, -1);  // only the first hid the pointer
  EXPECT_NE(other->MutexHandle(), 0u);

  // Both savers hold a handle to the same name, so the count falls from 2 to 0 once both are
  // freed, with two handles closed.
  EndProgram();
  EXPECT_FALSE(system.MutexHeld(kSingleInstanceMutexName));
  EXPECT_EQ(system.closedHandles.size(), 2u);
}

// ---- Settings mode --------------------------------------------------------------------------

TEST_F(SaverModes, SettingsModeRaisesThePropertiesRequestThenQuits) {
  TObject* sender = nullptr;
  // Starts as true so that a handler that didn't run fails the check. False means the quit request
  // comes after the handler returns, which leaves it free to show a dialog first.
  bool quitPendingInHandler = true;
  TScreenSaver& s = StartSaver({"/c"}, [&](TScreenSaver& s) {
    // With a text to show, the empty message list below proves that the handler takes precedence
    // over the about box.
    s.AboutString = "not shown when the handler is bound";
    s.OnPropertiesRequested = [&](TObject* from) {
      sender = from;
      quitPendingInHandler = app->Terminated();
    };
  });
  EXPECT_EQ(sender, &s);
  EXPECT_FALSE(quitPendingInHandler);
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(backend.Messages.empty());
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_EQ(s.MutexHandle(), 0u);
}

// Showing the about text doesn't end the program, unlike a bound handler, after which the saver
// asks to quit.
TEST_F(SaverModes, SettingsModeWithoutAHandlerShowsTheAboutTextAndGoesOn) {
  StartSaver({}, [](TScreenSaver& s) { s.AboutString = "Zindle Clock saver"; });
  // The lines below index the first message, so the test has to stop here if there is none.
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "Zindle Clock saver");
  EXPECT_EQ(backend.Messages[0].Caption, app->Title);
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Plain);
  EXPECT_FALSE(app->Terminated());
}

// The about text is empty by default, and without a handler either no box appears and no quit is
// requested.
TEST_F(SaverModes, SettingsModeWithNothingToShowDoesNothing) {
  StartSaver({"/c"});
  EXPECT_TRUE(backend.Messages.empty());
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(form->BorderStyle, bsSizeable);
  EXPECT_EQ(system.cursorCount, 0);
}

// ---- Password-change mode -------------------------------------------------------------------

TEST_F(SaverModes, PasswordChangeCallsTheSystemDialogThenQuits) {
  StartSaver({"/a", "1234"});
  EXPECT_EQ(passwordCalls.changeCalls, 1);
  EXPECT_EQ(passwordCalls.changeKeyName, "SCRSAVE");
  EXPECT_EQ(WindowHandleNumber(passwordCalls.changeOwner), 1234u);
  // One open and one close: the change library is let go after the call, and the check library is
  // not opened in this mode.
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
  // A missing library can't be opened, so both counts stay 0. A library without the entry is
  // opened once and has to be closed once. Either way the program quits without a message.
  for (const Case c : {Case{"no library", false, true, 0}, Case{"no entry", true, false, 1}}) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    system.changeLibraryPresent = c.libraryPresent;
    system.entriesPresent = c.entryPresent;
    StartSaver({"/a", "1234"});
    EXPECT_EQ(passwordCalls.changeCalls, 0);
    EXPECT_EQ(system.libraryOpens, c.opens);
    EXPECT_EQ(system.libraryCloses, c.opens);
    EXPECT_TRUE(backend.Messages.empty());
    EXPECT_TRUE(app->Terminated());
  }
}

TEST(SystemFolderPath, AlwaysEndsInASeparator) {
  TFakeSystem system;
  // This test doesn't use the fixture, so it installs the fake system itself.
  SetSystem(&system);
  // A slash is added when the folder ends in neither kind of separator. A closing backslash is
  // left as it is, and an empty folder becomes "/".
  for (auto [folder, expected] : {std::pair{"/fake/system32/", "/fake/system32/"}, {"/fake/system32", "/fake/system32/"},
                                  {"C:\\WINDOWS\\system32\\", "C:\\WINDOWS\\system32\\"}, {"", "/"}}) {
    system.systemFolder = folder;
    EXPECT_EQ(SystemFolderPath(), expected) << folder;
  }
  // The fake system is a local of this test, so the global pointer to it must be cleared before it
  // goes away.
  SetSystem(nullptr);
}

// ---- Preview mode ---------------------------------------------------------------------------

// The form moves into the preview window only with auto-adjust and the handle of a window that
// exists; otherwise it stays as stored, and a handle that names no window is reported on standard
// error and ends the program before the form shows. OnPreview gets the handle as read, and
// nothing of run mode happens.
TEST_F(SaverModes, PreviewFitsTheFormIntoAnExistingPreviewWindowWithAutoAdjust) {
  struct Case {
    std::string handleText;
    bool autoAdjust;
    std::uintptr_t handle;
    bool fitted, reported;
  };
  // Text that is no number in range reaches OnPreview as handle 0, and 4321 arrives as read
  // although no window has it. Both are reported with auto-adjust; the last row reports nothing,
  // because without that option the window isn't looked up.
  const Case cases[] = {
      {"1234", true, 1234, true, false},
      {"1234", false, 1234, false, false},
      {"4321", true, 4321, false, true},  // a number, but no such window
      {"abc", true, 0, false, true},
      {"0", true, 0, false, true},
      {"99999999999999999999", true, 0, false, true},
      {"-1", true, 0, false, true},
      {"abc", false, 0, false, false},
  };
  // The other three options are on in each row, so the checks for no key hook, no mouse hook and
  // no timer show that preview ignores them.
  const TScreenSaverOptions allButAutoAdjust{ssoAutoHookKeyboardEvents, ssoAutoHookMouseEvents,
                                             ssoEnhancedMouseMoveDetection};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handleText + (c.autoAdjust ? ", auto-adjust" : ""));
    RestartProgram();
    system.windows[WindowHandleFromNumber(1234)] = {10, 20, 162, 132};
    // No row expects a handle of 1, so an expected 0 can't be mistaken for a handler that didn't
    // run.
    HWND previewed = WindowHandleFromNumber(1);
    TObject* sender = nullptr;
    testing::internal::CaptureStderr();
    StartSaver({"/p", c.handleText}, [&](TScreenSaver& s) {
      form->SetVisible(true);  // as if stored visible: only auto-adjust hides it for the run loop
      s.Options = allButAutoAdjust;
      if (c.autoAdjust) s.Options.Include(ssoAutoAdjustFormProperties);
      s.OnPreview = [&](TObject* from, HWND hwnd) {
        sender = from;
        previewed = hwnd;
      };
    });
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(WindowHandleNumber(previewed), c.handle);
    EXPECT_EQ(sender, saver);
    // Compares two truth values, so the message has to be there when expected and absent when not.
    // It names the handle as a number, 0 for "abc".
    EXPECT_EQ(errors.find("preview window " + std::to_string(c.handle) + " not found") != std::string::npos,
              c.reported)
        << errors;
    // Right and Bottom hold width and height here, not edges. The window runs from 10, 20 to 162,
    // 132, which gives 162 - 10 = 152 by 132 - 20 = 112, placed at 0, 0 inside the preview window.
    const TRect bounds = c.fitted ? TRect{0, 0, 152, 112} : TRect{285, 271, 764, 540};
    EXPECT_EQ(form->Left, bounds.Left);
    EXPECT_EQ(form->Top, bounds.Top);
    EXPECT_EQ(form->Width, bounds.Right);
    EXPECT_EQ(form->Height, bounds.Bottom);
    EXPECT_EQ(form->BorderStyle, c.fitted ? bsNone : bsSizeable);
    EXPECT_EQ(WindowHandleNumber(form->ParentWindow), c.fitted ? 1234u : 0u);
    EXPECT_EQ(form->Cursor, c.fitted ? crNone : crDefault);
    // With auto-adjust the form is hidden again, whether or not it was fitted; without it the
    // stored visibility stays.
    EXPECT_EQ(form->Visible(), !c.autoAdjust);
    EXPECT_FALSE(form->OnKeyPress);
    EXPECT_FALSE(form->OnMouseMoveForm);
    EXPECT_TRUE(backend.StartedTimers.empty());
    EXPECT_EQ(app->Terminated(), c.reported);
    EXPECT_EQ(system.cursorCount, 0);
    EXPECT_TRUE(system.openMutexes.empty());
    EXPECT_TRUE(backend.Messages.empty());
    EndProgram();
    // Checked after the saver is freed, to show that it closes no handle when it opened none.
    EXPECT_TRUE(system.closedHandles.empty());
  }
}

// ---- Owners that are not forms --------------------------------------------------------------

TEST_F(SaverModes, AnOwnerThatIsNoFormIsAnInvalidTypecast) {
  system.windows[WindowHandleFromNumber(1234)] = {10, 20, 162, 132};
  // Run and preview both need the owner as a form, so each has to fail the cast.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/s"}, {"/p", "1234"}}) {
    SCOPED_TRACE(Shown(args));
    system.arguments = args;
    // The program isn't restarted between the two rounds, so the first one's message has to be
    // removed before counting again.
    backend.Messages.clear();
    TComponent owner(nullptr);
    auto* s = new TScreenSaver(&owner);
    // There is no form here to finish loading the saver, so Loaded is called directly. Guard
    // catches the cast error and turns it into the error message checked below.
    app->Guard([&] { s->Loaded(); });  // as AfterConstruction reports it
    ASSERT_EQ(backend.Messages.size(), 1u);
    EXPECT_EQ(backend.Messages[0].Text, "Invalid class typecast.");
    EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
  }
}

TEST_F(SaverModes, WithoutAnOwnerTheFormStepsAreSkipped) {
  system.windows[WindowHandleFromNumber(1234)] = {10, 20, 162, 132};
  system.arguments = {"/s"};
  {
    // The inner block limits this saver's life: its end frees the saver and closes the mutex,
    // which is checked right after the block.
    TScreenSaver s(nullptr);
    bool executed = false;
    s.OnExecute = [&](TObject*) { executed = true; };
    s.Loaded();
    EXPECT_TRUE(executed);
    // The default options include the poll, but without an owner no timer is made. The mutex and
    // the hidden pointer don't depend on a form and come all the same.
    EXPECT_EQ(s.PollTimer(), nullptr);
    EXPECT_EQ(system.cursorCount, -1);
    EXPECT_TRUE(system.MutexHeld(kSingleInstanceMutexName));
  }
  EXPECT_FALSE(system.MutexHeld(kSingleInstanceMutexName));

  // The mode is read from the arguments in Loaded, so they have to be replaced before the second
  // saver loads.
  system.arguments = {"/p", "1234"};
  TScreenSaver preview(nullptr);
  HWND previewed = 0;
  preview.OnPreview = [&](TObject*, HWND hwnd) { previewed = hwnd; };
  preview.Loaded();
  // The event still gets the handle although there is no form to fit into the window, and the
  // missing owner raises no error.
  EXPECT_EQ(WindowHandleNumber(previewed), 1234u);
  EXPECT_TRUE(backend.Messages.empty());
}

}  // namespace

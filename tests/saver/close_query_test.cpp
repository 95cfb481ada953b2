// Ending a running saver: the close query with the system's password, and the three ways input
// reaches it (typed keys, form mouse moves after an allowance, the pointer poll).
#include "SaverTestPlatform.h"

namespace {

// Starts a saver in run mode, shows its form, then feeds it keys, form mouse moves or poll ticks
// and reads the outcome from three places: the application's quit request, the form's visibility
// and the system's cursor count. Run has to come first in a test, since the helpers below read the
// form it creates. Hiding the pointer takes the cursor count from 0 to -1, and a close query that
// passes brings it back to 0.
class SaverClosing : public SaverTest {
 protected:
  // A running saver whose form the run loop has shown.
  TScreenSaver& Run(TScreenSaverOptions options = kProgramOptions,
                    const std::function<void(TScreenSaver&)>& configure = {}) {
    // The callback runs before the form finishes loading, so the options are in place when the
    // saver enters run mode. They are set ahead of configure, which may therefore still change
    // them.
    TScreenSaver& s = StartSaver({"/s"}, [&](TScreenSaver& s) {
      s.Options = options;
      if (configure) configure(s);
    });
    // Loading leaves the showing to the run loop, which these tests don't have. Without this call
    // StillRunning would be false from the start.
    form->Show();
    return s;
  }
  // Closed and StillRunning are not opposites: a quit request with the form still visible makes
  // both false. That is why the tables check both.
  bool Closed() const { return app->Terminated() && !form->Visible(); }
  bool StillRunning() const { return !app->Terminated() && form->Visible(); }
};

// The password is asked for when the setting is a nonzero integer and both the library and its
// entry are found. In the other rows the saver closes unasked.
TEST_F(SaverClosing, PasswordSettingDecidesWhetherToAsk) {
  struct Case {
    const char* name;
    std::optional<int> usePassword;  // nullopt: no such value
    bool keyExists, libraryPresent, entryPresent, passwordCorrect;
    bool asked, closes;
  };
  // Rows that expect no question mostly hold a wrong password, so asking by mistake would also
  // keep the saver open and fail the row. The values 7 and -1 show that the test is for nonzero,
  // not for 1.
  const Case cases[] = {
      {"no desktop key", std::nullopt, false, true, true, false, false, true},
      {"no value", std::nullopt, true, true, true, false, false, true},
      {"value 0", 0, true, true, true, false, false, true},
      {"value 1, correct password", 1, true, true, true, true, true, true},
      {"value 1, wrong password", 1, true, true, true, false, true, false},
      {"value 7, wrong password", 7, true, true, true, false, true, false},
      {"value -1, correct password", -1, true, true, true, true, true, true},
      {"value 1, no library", 1, true, false, true, false, false, true},
      {"value 1, library without entry", 1, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    // RestartProgram renews the program and the fake system but not the registry. Without a
    // registry of its own, a row such as "no value" could find what an earlier row stored.
    TPrivateRegistry freshRegistry;
    if (c.keyExists) {
      TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(kDesktopSettingsKey, true));
      if (c.usePassword) registry.WriteInteger(kUsePasswordValueName, *c.usePassword);
    }
    system.checkLibraryPresent = c.libraryPresent;
    system.entriesPresent = c.entryPresent;
    system.passwordCorrect = c.passwordCorrect;
    TScreenSaver& s = Run();
    // Run mode has hidden the pointer once. Checking it here gives the later 0 its meaning: the
    // close put the pointer back.
    ASSERT_EQ(system.cursorCount, -1);

    EXPECT_EQ(s.TryCloseSaver(), c.closes);
    EXPECT_EQ(passwordCalls.verifyCalls, c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(passwordCalls.verifyOwner, kStubFormHandle);
    }
    // A library that was opened has to be closed again, also when the entry is missing from it.
    // Where none was opened, both counts are 0.
    EXPECT_EQ(system.libraryOpens, system.libraryCloses);
    EXPECT_EQ(Closed(), c.closes);
    EXPECT_EQ(StillRunning(), !c.closes);
    EXPECT_EQ(system.cursorCount, c.closes ? 0 : -1);
    EXPECT_TRUE(backend.Messages.empty());
  }
}

// A refused password leaves the key hook in place, so the next key starts a whole new query. The
// fake picks its right or wrong answer when the entry is looked up, so switching passwordCorrect
// works because the second key looks the entry up again.
TEST_F(SaverClosing, AWrongPasswordAsksAgainAtTheNextKey) {
  StoreUsePassword(1);
  system.passwordCorrect = false;
  Run();
  TypeKey();
  EXPECT_TRUE(StillRunning());
  system.passwordCorrect = true;
  TypeKey();
  EXPECT_EQ(passwordCalls.verifyCalls, 2);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(system.cursorCount, 0);
}

// Builds the bytes of a stored string with one closing zero byte, so "1" becomes '1', 0. Rows that
// need a missing or an extra zero byte build their value directly.
TRegValue TextValue(std::uint32_t type, const std::string& text) {
  TRegValue value{type, std::vector<std::uint8_t>(text.begin(), text.end())};
  value.Data.push_back(0);
  return value;
}

// A setting stored as something else than an integer raises no error: a string holding a whole
// number counts as that number, anything else asks for the password. Where the system has no
// password check (as on Linux), a key closes the saver whatever the setting holds.
TEST_F(SaverClosing, APasswordSettingOfAnyTypeLetsAKeyCloseOrAsk) {
  // One expectation is enough here: the password is wrong in each row, so the saver stays open
  // exactly when it asks.
  struct Case {
    const char* name;
    TRegValue value;
    bool libraryPresent, asked;
  };
  // Signs, leading zeros and surrounding blanks are part of a whole number, so "+0", "000" and "
  // \t0 \r\n" count as 0 and close. "0.0", "0x0" and "0 0" are not whole numbers and ask. Text
  // ends at its first zero byte, so '0', 0, '1', 0 reads as 0. A two-byte REG_DWORD and a
  // REG_QWORD ask although their bytes are all zero.
  const Case cases[] = {
      {"text 1", TextValue(REG_SZ, "1"), true, true},
      {"text 0", TextValue(REG_SZ, "0"), true, false},
      {"text 000", TextValue(REG_SZ, "000"), true, false},
      {"text 007", TextValue(REG_SZ, "007"), true, true},
      {"text 10", TextValue(REG_SZ, "10"), true, true},  // ends in 0, is not 0
      {"text 100", TextValue(REG_SZ, "100"), true, true},
      {"text 120", TextValue(REG_SZ, "120"), true, true},
      {"text 2560", TextValue(REG_SZ, "2560"), true, true},
      {"text -10", TextValue(REG_SZ, "-10"), true, true},
      {"text -1", TextValue(REG_SZ, "-1"), true, true},
      {"text +0", TextValue(REG_SZ, "+0"), true, false},
      {"text 0 with blanks", TextValue(REG_SZ, " \t0 \r\n"), true, false},
      {"text 1 with blanks", TextValue(REG_SZ, "  1 "), true, true},
      {"text beyond 64 bits", TextValue(REG_SZ, "99999999999999999999999"), true, true},
      {"expandable text 0", TextValue(REG_EXPAND_SZ, "0"), true, false},
      {"expandable text 1", TextValue(REG_EXPAND_SZ, "1"), true, true},
      {"empty text", TextValue(REG_SZ, ""), true, true},
      {"blank text", TextValue(REG_SZ, "  "), true, true},
      {"a lone sign", TextValue(REG_SZ, "-"), true, true},
      {"text no", TextValue(REG_SZ, "no"), true, true},
      {"text 0.0", TextValue(REG_SZ, "0.0"), true, true},
      {"text 0x0", TextValue(REG_SZ, "0x0"), true, true},
      {"text 0 0", TextValue(REG_SZ, "0 0"), true, true},
      {"text 0 then a zero byte and more", TRegValue{REG_SZ, {'0', 0, '1', 0}}, true, false},
      {"text without its zero byte", TRegValue{REG_SZ, {'0'}}, true, false},
      {"binary 01", TRegValue{REG_BINARY, {1}}, true, true},
      {"binary 00", TRegValue{REG_BINARY, {0}}, true, true},
      {"binary, empty", TRegValue{REG_BINARY, {}}, true, true},
      {"integer of two bytes", TRegValue{REG_DWORD, {0, 0}}, true, true},
      {"64-bit integer 0", TRegValue{REG_QWORD, std::vector<std::uint8_t>(8, 0)}, true, true},
      {"list of texts", TRegValue{REG_MULTI_SZ, {'0', 0, 0}}, true, true},
      {"no type", TRegValue{REG_NONE, {}}, true, true},
      {"text 1, no password check", TextValue(REG_SZ, "1"), false, false},
      {"binary 01, no password check", TRegValue{REG_BINARY, {1}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    TPrivateRegistry freshRegistry;
    StoreUsePassword(c.value);
    system.checkLibraryPresent = c.libraryPresent;
    system.passwordCorrect = false;  // an asked password keeps the saver open
    Run();

    // Guard turns an exception into a message on the backend, so an error raised while reading the
    // setting would show up in Messages on the next line instead of ending the test.
    app->Guard([&] { TypeKey(); });
    EXPECT_TRUE(backend.Messages.empty());
    EXPECT_EQ(passwordCalls.verifyCalls, c.asked ? 1 : 0);
    EXPECT_EQ(Closed(), !c.asked);
    EXPECT_EQ(system.cursorCount, c.asked ? -1 : 0);
  }
}

// The saver's own handler comes before the password. It receives canClose as true, and setting it
// to false ends the query before the password library is even opened.
TEST_F(SaverClosing, CloseQueryVetoAsksNothingAndKeepsEverything) {
  StoreUsePassword(1);
  int queries = 0;
  TObject* sender = nullptr;
  TScreenSaver& s = Run(kProgramOptions, [&](TScreenSaver& s) {
    s.OnCloseQuery = [&](TObject* from, bool& canClose) {
      ++queries;
      sender = from;
      EXPECT_TRUE(canClose);
      canClose = false;
    };
  });
  EXPECT_FALSE(s.TryCloseSaver());
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(sender, &s);
  EXPECT_EQ(passwordCalls.verifyCalls, 0);
  EXPECT_EQ(system.libraryOpens, 0);
  EXPECT_TRUE(StillRunning());
  EXPECT_EQ(system.cursorCount, -1);
}

// A handler that leaves canClose alone agrees, because it comes in as true. The wrong password
// then makes the query fail, which shows that the handler's consent doesn't replace the password.
TEST_F(SaverClosing, CloseQueryThatAgreesGoesOnToThePassword) {
  StoreUsePassword(1);
  system.passwordCorrect = false;
  TScreenSaver& s = Run(kProgramOptions, [](TScreenSaver& s) { s.OnCloseQuery = [](TObject*, bool&) {}; });
  EXPECT_FALSE(s.TryCloseSaver());
  EXPECT_EQ(passwordCalls.verifyCalls, 1);
}

// TryCloseSaver returns whether the saver's own query passed, not whether the form went away. The
// pointer is already back when the form's handler refuses, so the count is 0 while the program
// runs on.
TEST_F(SaverClosing, TheFormsOwnCloseQueryStillHasTheLastWord) {
  TScreenSaver& s = Run();
  form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  EXPECT_TRUE(s.TryCloseSaver());  // the saver's query passed and it asked the form to close
  EXPECT_EQ(system.cursorCount, 0);
  EXPECT_TRUE(StillRunning());
}

// ---- Keys -----------------------------------------------------------------------------------

TEST_F(SaverClosing, ATypedKeyClosesAndIsLeftUnchanged) {
  Run();
  // The hook takes the character by reference and could alter it, hence a named variable that can
  // be checked afterwards.
  char key = 'q';
  form->OnKeyPress(nullptr, key);
  EXPECT_EQ(key, 'q');
  EXPECT_TRUE(Closed());
  EXPECT_EQ(system.cursorCount, 0);
}

// ---- Form mouse moves -----------------------------------------------------------------------

// The first five form mouse moves are ignored; the sixth and every later one runs the close
// query, and the allowance never comes back.
TEST_F(SaverClosing, FormMouseMovesCloseAfterAnAllowanceOfFive) {
  struct Case {
    int moves;
    bool veto;
    int allowance, queries;
    bool closed;
  };
  // With six moves, the first five take the allowance from 5 to 0 and the sixth asks once. With
  // nine vetoed moves, 9 - 5 = 4 of them ask, and the allowance stays at 0 instead of going
  // negative or starting over.
  const Case cases[] = {
      {0, false, 5, 0, false}, {1, false, 4, 0, false}, {5, false, 0, 0, false},
      {6, false, 0, 1, true},  {6, true, 0, 1, false},  {9, true, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moves) + (c.veto ? " moves, each close vetoed" : " moves"));
    RestartProgram();
    int queries = 0;
    TScreenSaver& s = Run({ssoAutoHookMouseEvents}, [&](TScreenSaver& s) {
      s.OnCloseQuery = [&queries, veto = c.veto](TObject*, bool& canClose) {
        ++queries;
        if (veto) canClose = false;
      };
    });
    ASSERT_TRUE(form->OnMouseMoveForm);
    // With no key hook bound, a close in this table can come from the mouse moves alone.
    EXPECT_FALSE(form->OnKeyPress);
    // Odd moves hold the left button and even ones don't, and each has a new position; move 3
    // arrives at 3, 6. Each counts as one move, whatever the button or the distance.
    for (int move = 1; move <= c.moves; ++move) form->OnMouseMoveForm(form, move % 2 ? TShiftState(ssLeft) : 0, move, 2 * move);
    EXPECT_EQ(s.MouseMoveAllowance(), c.allowance);
    EXPECT_EQ(queries, c.queries);
    EXPECT_EQ(Closed(), c.closed);
    EXPECT_EQ(StillRunning(), !c.closed);
    EXPECT_EQ(system.cursorCount, c.closed ? 0 : -1);
  }
}

// Without the mouse options, neither mouse moves over the form nor a pointer that moves between
// polls reach the close query, however many there are.
TEST_F(SaverClosing, WithoutTheMouseOptionsTheMouseNeverCloses) {
  const TScreenSaverOptions optionSets[] = {
      kProgramOptions, {}, {ssoAutoAdjustFormProperties}, {ssoAutoHookKeyboardEvents}};
  for (const TScreenSaverOptions options : optionSets) {
    SCOPED_TRACE("options " + std::to_string(options.Byte()));
    RestartProgram();
    int queries = 0;
    Run(options, [&queries](TScreenSaver& s) { s.OnCloseQuery = [&queries](TObject*, bool&) { ++queries; }; });
    // Twelve rounds go well past the allowance of five, so a mouse hook bound by mistake would
    // reach the query.
    for (int i = 1; i <= 12; ++i) {
      if (form->OnMouseMoveForm) form->OnMouseMoveForm(form, ssLeft, 7 * i, 5 * i);
      system.cursor = {30 * i, 20 * i};
      // Firing whatever timers were started, rather than asking for the poll timer, also catches a
      // poll that should not be there. With none started the loop does nothing.
      for (TTimer* timer : backend.StartedTimers)
        if (timer->Enabled()) timer->OnTimer(timer);
    }
    EXPECT_EQ(queries, 0);
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(system.cursorCount, -1);
  }
}

// ---- Pointer poll ---------------------------------------------------------------------------

class SaverPolling : public SaverClosing {
 protected:
  // Runs with the default options (poll included), counting close queries without vetoing.
  TScreenSaver& RunPolling(bool veto = false) {
    // The pointer has to be placed before Run, because the saver records its position while
    // starting.
    system.cursor = {640, 480};
    return Run({ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents, ssoEnhancedMouseMoveDetection},
               [this, veto](TScreenSaver& s) {
      s.OnCloseQuery = [this, veto](TObject*, bool& canClose) {
        ++queries;
        if (veto) canClose = false;
      };
    });
  }
  // Calls the timer's handler directly, so no time has to pass. It needs the poll option, without
  // which PollTimer is null, and it ignores whether the timer is enabled; tests check that
  // separately.
  void Tick(TScreenSaver& s) { s.PollTimer()->OnTimer(s.PollTimer()); }
  int queries = 0;
};

TEST_F(SaverPolling, AStillPointerNeverCloses) {
  TScreenSaver& s = RunPolling();
  // The start call only recorded the position, though it differs from the initial 0, 0.
  EXPECT_EQ(queries, 0);
  EXPECT_EQ(s.LastCursorX(), 640);
  EXPECT_EQ(s.LastCursorY(), 480);
  // Each tick compares 640, 480 with the same recorded position and so asks nothing.
  for (int tick = 0; tick < 3; ++tick) Tick(s);
  EXPECT_EQ(queries, 0);
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(s.PollTimer()->Enabled());
}

TEST_F(SaverPolling, AMovedPointerClosesAndStopsThePoll) {
  // One pixel on a single axis is enough: first X goes from 640 to 641, then Y from 480 to 479.
  for (TPoint moved : {TPoint{641, 480}, TPoint{640, 479}}) {
    SCOPED_TRACE(std::to_string(moved.X) + "," + std::to_string(moved.Y));
    RestartProgram();
    // The counter belongs to the fixture, and RestartProgram doesn't reset it.
    queries = 0;
    TScreenSaver& s = RunPolling();
    system.cursor = moved;
    Tick(s);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(system.cursorCount, 0);
    EXPECT_FALSE(s.PollTimer()->Enabled());
    EXPECT_EQ(backend.StoppedTimers, std::vector<TTimer*>{s.PollTimer()});
  }
}

// The new position is recorded even when the close is refused. The second tick therefore compares
// 10, 10 with 10, 10 and stays quiet; otherwise one move would ask again at each tick.
TEST_F(SaverPolling, AVetoedMoveKeepsPollingFromTheNewPosition) {
  TScreenSaver& s = RunPolling(/*veto=*/true);
  system.cursor = {10, 10};
  Tick(s);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(s.PollTimer()->Enabled());
  EXPECT_EQ(s.LastCursorX(), 10);
  EXPECT_EQ(s.LastCursorY(), 10);
  Tick(s);  // no further move
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(StillRunning());
}

// A failed read neither compares nor overwrites the recorded position. Once the pointer can be
// read again, 0, 0 differs from the kept 640, 480 and the query runs once.
TEST_F(SaverPolling, AnUnreadablePointerComparesNothing) {
  TScreenSaver& s = RunPolling();
  system.cursor = {0, 0};
  system.cursorReadable = false;
  Tick(s);
  EXPECT_EQ(queries, 0);
  EXPECT_EQ(s.LastCursorX(), 640);
  system.cursorReadable = true;
  Tick(s);
  EXPECT_EQ(queries, 1);
}

}  // namespace

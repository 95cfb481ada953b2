// The registry file's writers' lock on Linux: a lock that another process holds, a stop request
// while waiting for it, a link in its place; and the reason for a file that does not parse. In
// each case the change is refused with the reason, and nothing is written.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "Registry.h"
#include "RegistryFileFixture.h"
#include "StopRequest.h"

namespace fs = std::filesystem;

namespace {

class RegistryLockTest : public RegistryFileFixture {
 protected:
  void TearDown() override {
    ClearProgramStopRequest();
    ReleaseLock();
    RegistryFileFixture::TearDown();
  }
  fs::path Lock() const { return Folder() / "registry.reg.lock"; }
  // Takes the writers' lock through an open file of the test's own, as another process would.
  void HoldLock() {
    fs::create_directories(Folder());
    holder_ = open(Lock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder_, 0);
    ASSERT_EQ(flock(holder_, LOCK_EX | LOCK_NB), 0);
  }
  void ReleaseLock() {
    if (holder_ >= 0) close(holder_);
    holder_ = -1;
  }

 private:
  int holder_ = -1;
};

// What a write says, and what it writes on standard error. The write runs on a thread of its
// own, so that a wait without end fails the test at a deadline instead of hanging it.
struct TOutcome {
  std::string error;
  std::string noted;
};
TOutcome WriteValue(const std::function<void()>& write) {
  std::promise<TOutcome> done;
  std::future<TOutcome> outcome = done.get_future();
  std::thread([&done, write] {
    ::testing::internal::CaptureStderr();
    const std::string error = RegistryFileFixture::ErrorOf(write);
    done.set_value({error, ::testing::internal::GetCapturedStderr()});
  }).detach();
  if (outcome.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the write is still waiting after 30 seconds";
    std::abort();  // the thread still uses this frame
  }
  return outcome.get();
}

TEST_F(RegistryLockTest, AHeldLockIsWaitedForBoundedlyAndEndsAtAStopRequest) {
  const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n";
  WriteFile(text);
  HoldLock();
  const std::string held = Lock().string() + " is held by another process";
  struct TCase {
    const char* what;
    bool stop;
    std::string reason;
  };
  const TCase cases[] = {
      {"the lock stays held", false, held + ", which changed nothing for 3 seconds; gave up waiting"},
      {"the program is asked to stop", true, held + "; the program is stopping, so it waits no longer"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stop) RequestProgramStop();
    // Reading an existing key takes no lock.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    EXPECT_EQ(registry.ReadString("A"), "1");

    const auto start = std::chrono::steady_clock::now();
    const TOutcome outcome = WriteValue([&] { registry.WriteString("A", "2"); });
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ figure ] %s: the write gave up after %.3f s\n", c.what, waited);

    EXPECT_EQ(outcome.error, "Failed to set data for 'A'\n" + c.reason);
    EXPECT_EQ(outcome.noted, "zindleclock: settings not stored: " + c.reason + "\n");
    EXPECT_EQ(ReadFile(), text);

    // A key that does not exist yet can't be made either: it counts as absent.
    TRegistry other;
    EXPECT_FALSE(other.OpenKey("Software\\New", true));
    EXPECT_EQ(ErrorOf([&] { other.WriteString("B", "x"); }), "Failed to set data for 'B'\n" + c.reason);
    EXPECT_EQ(ReadFile(), text);
  }
}

// Once the lock is free again, the next write goes through.
TEST_F(RegistryLockTest, AWriterWaitsForALockThatIsFreedSoon) {
  HoldLock();
  TRegistry registry;
  std::thread freeLater([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ReleaseLock();
  });
  const TOutcome outcome = WriteValue([&] {
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    registry.WriteString("A", "2");
  });
  freeLater.join();
  EXPECT_EQ(outcome.error, "(no error)");
  EXPECT_EQ(outcome.noted, "");
  EXPECT_NE(ReadFile().find("\"A\"=\"2\""), std::string::npos) << ReadFile();
}

// Writers that take turns keep changing the file: a writer waits on while they do, longer than a
// stuck holder is waited for, and writes once the lock is free.
TEST_F(RegistryLockTest, AWriterWaitsOnWhileTheHolderKeepsChangingTheFile) {
  WriteFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n");
  HoldLock();
  std::thread busyWriter([this] {
    for (int change = 0; change < 25; ++change) {  // 5 seconds
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const fs::path next = Folder() / "next.reg";
      std::ofstream(next) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"Busy\"=dword:" << change << "\n";
      fs::rename(next, File());
    }
    ReleaseLock();
  });
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
  const TOutcome outcome = WriteValue([&] { registry.WriteString("A", "2"); });
  busyWriter.join();
  EXPECT_EQ(outcome.error, "(no error)");
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"Busy\"=dword:24\n\"A\"=\"2\"\n");
}

// A link in the lock's place is not followed, wherever it points: the file it points to is
// neither made nor locked, and no change is made.
TEST_F(RegistryLockTest, ALinkInPlaceOfTheLockIsALockThatCannotBeHad) {
  const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\n";
  WriteFile(text);
  const fs::path target = Home() / "elsewhere";
  for (const bool targetExists : {false, true}) {
    SCOPED_TRACE(targetExists ? "the link's target exists" : "the link dangles");
    fs::remove(Lock());
    fs::remove(target);
    if (targetExists) std::ofstream(target) << "someone else's file";
    fs::create_symlink(target, Lock());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mine", true));
    const TOutcome outcome = WriteValue([&] { registry.WriteString("A", "2"); });
    const std::string reason = Lock().string() + " is a symbolic link, not a lock file";
    EXPECT_EQ(outcome.error, "Failed to set data for 'A'\n" + reason);
    EXPECT_EQ(outcome.noted, "zindleclock: settings not stored: " + reason + "\n");
    EXPECT_EQ(ReadFile(), text);
    EXPECT_TRUE(fs::is_symlink(Lock()));
    EXPECT_EQ(fs::exists(target), targetExists);
  }
}

// A file that does not parse is not written over, and the message stays the registry's own; the
// parser's reason, with the file and the line, goes to standard error.
TEST_F(RegistryLockTest, ADamagedFileIsRefusedWithTheParsersReasonOnStandardError) {
  const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"A\"=\"1\"\ngarbage\n";
  WriteFile(damaged);
  const TOutcome outcome = WriteValue([] {
    TRegistry registry;
    registry.OpenKey("Software\\Mine", true);
    registry.WriteString("A", "2");
  });
  EXPECT_EQ(outcome.error, "Failed to set data for 'A'");
  EXPECT_EQ(outcome.noted, "zindleclock: " + File().string() + ": line 5: neither a key, a value nor a comment\n");
  EXPECT_EQ(ReadFile(), damaged);
}

}  // namespace

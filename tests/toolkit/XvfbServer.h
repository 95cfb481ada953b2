// A private X server (Xvfb) for tests that need a display: started once per test program on a
// free display number, made the DISPLAY of the process, stopped when the program's tests end.
// Tests never use the developer's own display.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class TXvfbServer {
 public:
  // The display name (":N"), or empty with the reason in *why when no server could be started.
  static std::string Display(std::string* why) {
    static TXvfbServer server;
    if (why) *why = server.error_;
    return server.display_;
  }

  ~TXvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  TXvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: the server keeps its state when the last client leaves (between two tests).
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      error_ = "Xvfb could not be started";
      if (pid_ > 0) waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }

  pid_t pid_ = -1;
  std::string display_, error_;
};

// Skips the test when there is no X server to be had.
#define REQUIRE_XVFB()                                          \
  do {                                                          \
    std::string why;                                            \
    if (TXvfbServer::Display(&why).empty()) GTEST_SKIP() << why; \
  } while (0)

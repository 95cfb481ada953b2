// A fixture for tests of the per-user registry file: HOME and XDG_CONFIG_HOME point at a fresh
// temporary folder for each test (and are put back afterwards), so the real profile is never
// touched; helpers read and write the file behind the registry's back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Registry.h"
#include "TestEnvironment.h"

class RegistryFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", (temp_.Path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp_.Path() / "config").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all, ignored);
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  std::filesystem::path Home() const { return temp_.Path() / "home"; }
  std::filesystem::path Folder() const { return temp_.Path() / "config" / "zindleclock"; }
  std::filesystem::path File() const { return Folder() / "registry.reg"; }
  void WriteFile(const std::string& text) const {
    std::filesystem::create_directories(Folder());
    std::ofstream(File(), std::ios::binary) << text;
  }
  std::string ReadFile() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The message of the registry error that the action raises, or "(no error)".
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ERegistryException& error) {
      return error.what();
    }
    return "(no error)";
  }

 private:
  TTempDir temp_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

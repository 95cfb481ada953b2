// A fixture for tests of the per-user registry file: a private home for each test, so the real
// profile is never touched; helpers read and write the file behind the registry's back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Registry.h"
#include "TestEnvironment.h"

inline void PrintTo(const TRegValue& value, std::ostream* out) {
  *out << "type " << value.Type << ", bytes";
  for (std::uint8_t byte : value.Data) *out << ' ' << int(byte);
}

// A value of the given type holding the bytes.
inline TRegValue Bytes(std::uint32_t type, std::string_view bytes) {
  return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class RegistryFileFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(home_.Root().empty()); }
  void TearDown() override { MakeWritableAgain(); }

 public:

  std::filesystem::path Home() const { return home_.Home(); }
  std::filesystem::path Folder() const { return home_.Config() / "zindleclock"; }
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
  // Gives the registry folder and file their write permission back, when a test took it.
  void MakeWritableAgain() const {
    std::error_code ignored;
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(File(), ignored))) {
      std::filesystem::permissions(File(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                   ignored);
    }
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
  TPrivateHome home_;
};

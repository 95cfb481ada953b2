// A fixture for tests of the registry's storage on Linux, the per-user REGEDIT4 file: a private
// home for each test, and helpers that read and write the file behind the registry's back.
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

#include "RegistryFixture.h"

class RegistryFileFixture : public RegistryFixture {
 protected:
  void TearDown() override { MakeWritableAgain(); }

 public:
  std::filesystem::path Home() const { return PrivateRegistry().Home(); }
  std::filesystem::path Folder() const { return PrivateRegistry().Config() / "zindleclock"; }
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
};

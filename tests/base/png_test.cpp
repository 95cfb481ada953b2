// PNG writing and reading through libpng, with real files in a private folder.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PngFile.h"
#include "PngWriter.h"
#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// A picture whose every byte differs from its neighbours, so a swapped channel, a flipped row
// order or a lost alpha shows.
std::vector<std::uint8_t> Gradient(int width, int height) {
  std::vector<std::uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      pixel[0] = std::uint8_t(x * 7);
      pixel[1] = std::uint8_t(y * 13);
      pixel[2] = std::uint8_t(x + y);
      pixel[3] = std::uint8_t(255 - y);
    }
  return rgba;
}

// Every name in the folder: the target and any temporary left beside it, whatever its name.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(PngFile, RoundTripKeepsEveryByteAndTheRowOrder) {
  TTempDir dir;
  for (auto [width, height] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{3, 64}}) {
    const auto path = (dir.Path() / "picture.png").string();
    const auto written = Gradient(width, height);
    std::string error;
    ASSERT_TRUE(WritePng(path, width, height, written, &error)) << error;
    int readWidth = 0, readHeight = 0;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadPng(path, &readWidth, &readHeight, &read, &error)) << error;
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
    EXPECT_EQ(read, written) << width << "x" << height;
    // Replacing an existing file leaves no temporary beside it.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"picture.png"});
  }
}

// The writer's and the reader's paths are UTF-8, on Windows too, whose narrow C runtime would
// take them for the ANSI code page.
TEST(PngFile, AFolderNamedBeyondTheCodePageIsWrittenAndRead) {
  TTempDir dir;
  const std::u8string base = dir.Path().u8string();
  const std::string folder = std::string(base.begin(), base.end()) + "/J\xC3\xBCrgen \xD0\x96 \xE6\x99\x82";
  ASSERT_TRUE(fs::create_directory(fs::path(std::u8string(folder.begin(), folder.end()))));
  const std::string path = folder + "/clock.png";
  const auto written = Gradient(6, 4);
  std::string error;
  ASSERT_TRUE(WritePng(path, 6, 4, written, &error)) << error;
  int width = 0, height = 0;
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(ReadPng(path, &width, &height, &read, &error)) << error;
  EXPECT_EQ(read, written);
}

TEST(PngFile, ReadsWhatImageMagickReads) {
  // The file is a real PNG by another decoder's account, not only by ours.
  TTempDir dir;
  const auto path = (dir.Path() / "check.png").string();
  ASSERT_TRUE(WritePng(path, 5, 3, Gradient(5, 3), nullptr));
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
#ifdef _WIN32
  GTEST_SKIP() << "ImageMagick's identify is a Linux program: the Linux build makes this check";
#endif
  const std::string identify = "/usr/bin/identify -format '%w %h' '" + path + "' > '" + path + ".txt' 2>&1";
  if (std::system(identify.c_str()) != 0) GTEST_SKIP() << "ImageMagick identify is not installed";
  std::ifstream answer(path + ".txt");
  std::string size((std::istreambuf_iterator<char>(answer)), {});
  EXPECT_EQ(size, "5 3");
}

TEST(PngFile, UnwritableFolderGivesAnErrorAndNoFile) {
  TTempDir dir;
  const fs::path missing = dir.Path() / "no-such-folder";
  const auto path = (missing / "picture.png").string();
  std::string error;
  EXPECT_FALSE(WritePng(path, 2, 2, Gradient(2, 2), &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing));

  // A folder that exists but is read-only. Root ignores the permission, so only check when the
  // folder really refuses a file.
  const fs::path locked = dir.Path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const bool refuses = !std::ofstream(locked / "probe").is_open();
  if (refuses) {
    error.clear();
    EXPECT_FALSE(WritePng((locked / "picture.png").string(), 2, 2, Gradient(2, 2), &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
  fs::permissions(locked, fs::perms::owner_all);
  if (refuses) {
    EXPECT_TRUE(fs::is_empty(locked));
  }
}

TEST(PngFile, TargetThatIsAFolderIsNotReplacedAndLeavesNoTemporary) {
  TTempDir dir;
  const fs::path target = dir.Path() / "picture.png";
  fs::create_directory(target);
  std::string error;
  EXPECT_FALSE(WritePng(target.string(), 2, 2, Gradient(2, 2), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"picture.png"});
}

#ifndef _WIN32  // Windows has no file-size limit to lower, nor any other way to fail a write midway
// Bytes that deflate cannot shrink, so the encoder writes about as much as it is given.
std::vector<std::uint8_t> Noise(int width, int height) {
  std::vector<std::uint8_t> rgba(size_t(width) * size_t(height) * 4);
  std::uint32_t state = 12345;
  for (auto& byte : rgba) {
    state = state * 1664525u + 1013904223u;
    byte = std::uint8_t(state >> 24);
  }
  return rgba;
}

// Lowers the process's file-size limit for one scope: writes beyond it fail with EFBIG, as on a
// full disk, instead of killing the process with SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(PngFile, WriteFailingMidwayGivesAnErrorAndNoFile) {
  TTempDir dir;
  const auto path = (dir.Path() / "picture.png").string();
  std::string error;
  bool written = true;
  {
    TFileSizeLimit limit(1000);
    written = WritePng(path, 128, 128, Noise(128, 128), &error);
  }
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write PNG \"" + path + "\": "), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  // An earlier picture under that name survives a failed replacement untouched.
  ASSERT_TRUE(WritePng(path, 4, 4, Gradient(4, 4), &error)) << error;
  {
    TFileSizeLimit limit(1000);
    EXPECT_FALSE(WritePng(path, 128, 128, Noise(128, 128), &error));
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(ReadPng(path, &width, &height, &rgba, &error)) << error;
  EXPECT_EQ(rgba, Gradient(4, 4));
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"picture.png"});
}
#endif

struct TBadPicture {
  const char* name;
  int width, height;
  size_t bytes;
  const char* message;
};

class PngFileBadPicture : public testing::TestWithParam<TBadPicture> {};

TEST_P(PngFileBadPicture, IsRefusedBeforeAnyFileIsMade) {
  TTempDir dir;
  const auto path = (dir.Path() / "picture.png").string();
  std::string error;
  EXPECT_FALSE(WritePng(path, GetParam().width, GetParam().height, std::vector<std::uint8_t>(GetParam().bytes), &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngFileBadPicture,
    testing::Values(TBadPicture{"ZeroWidth", 0, 4, 0, "size must be positive, not 0x4"},
                    TBadPicture{"NegativeHeight", 4, -1, 0, "size must be positive, not 4x-1"},
                    TBadPicture{"TooFewBytes", 2, 2, 15, "needs 16 bytes of RGBA, got 15"},
                    TBadPicture{"TooManyBytes", 2, 2, 17, "needs 16 bytes of RGBA, got 17"},
                    TBadPicture{"Huge", 100000, 100000, 0, "is too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngFile, PicturesUpToTwoToTheTwentySixthPixelsCanBeWritten) {
  struct TCase {
    long long width, height;
    const char* problem;  // empty: fits
  };
  const TCase cases[] = {
      {8192, 8192, ""},
      {16384, 4096, ""},
      {67108864, 1, ""},
      {1, 67108864, ""},
      {8193, 8192, "8193x8192 is too large: at most 67108864 pixels"},
      {8192, 8193, "8192x8193 is too large: at most 67108864 pixels"},
      {67108865, 1, "67108865x1 is too large: at most 67108864 pixels"},
      {1LL << 40, 1LL << 40, "1099511627776x1099511627776 is too large"},  // the product wraps round in 64 bits
      {0, 5, "the size must be positive, not 0x5"},
      {5, -1, "the size must be positive, not 5x-1"},
  };
  for (const TCase& c : cases) {
    const std::string problem = PngSizeProblem(c.width, c.height);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.width << "x" << c.height;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.width << "x" << c.height << ": " << problem;
    }
  }
}

TEST(PngFile, ReadingBadFilesGivesAMessage) {
  TTempDir dir;
  const fs::path notPng = dir.Path() / "not.png";
  std::ofstream(notPng) << "plain text, not a picture";
  // A real PNG cut off in the middle of its pixel data.
  const fs::path truncated = dir.Path() / "truncated.png";
  ASSERT_TRUE(WritePng(truncated.string(), 64, 64, Gradient(64, 64), nullptr));
  fs::resize_file(truncated, fs::file_size(truncated) / 2);

  for (const fs::path& path : {dir.Path() / "missing.png", notPng, truncated}) {
    int width = -1, height = -1;
    std::vector<std::uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(ReadPng(path.string(), &width, &height, &rgba, &error)) << path;
    EXPECT_NE(error.find("cannot read PNG \"" + path.string() + "\": "), std::string::npos) << error;
    EXPECT_GT(error.size(), path.string().size() + 20) << "the reason is missing: " << error;
    EXPECT_TRUE(rgba.empty());
  }
}

}  // namespace

// zindleclock --snapshot, run as a user would: the picture it writes, and its answers to bad input.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ClockPicture.h"
#include "PngFile.h"
#include "TestEnvironment.h"

namespace {

class SnapshotCommand : public ClockPictureTest {
 protected:
  // Runs the program in the private folder with these arguments (no X display) and any extra
  // environment settings; returns its exit status.
  int Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = "cd " + dir.Path().string() + " && env -u DISPLAY " + environment + " HOME=" + dir.Path().string() + " XDG_CONFIG_HOME=" +
                                (dir.Path() / "config").string() + " " + ZC_BINARY_DIR +
                                std::string("/zindleclock --snapshot ") + arguments + " >" + (dir.Path() / "out").string() +
                                " 2>" + (dir.Path() / "err").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TSnapshot Shoot(const std::string& options) {
    const std::string file = (dir.Path() / "shot.png").string();
    EXPECT_EQ(Run(file + " --size 320x200 --time 10:10:30 " + options), 0);
    TSnapshot s;
    std::string error;
    EXPECT_TRUE(ReadPng(file, &s.Width, &s.Height, &s.RGBA, &error)) << error;
    return s;
  }
  std::string ErrorOutput() const {
    std::ifstream in(dir.Path() / "err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int CountGold(const TSnapshot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += PixelAt(s, x, y).Gold();
    return n;
  }
  TTempDir dir;
};

TEST_F(SnapshotCommand, AtSceneTimeZeroTheClockIsEdgeOnAndLaterTurnsToUs) {
  // Both under a high sun: whatever is not sky is clock.
  auto clockPixels = [](const TSnapshot& s) {
    int n = 0;
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x) n += !PixelAt(s, x, y).SkyBlue();
    return n;
  };
  const int edgeOn = clockPixels(Shoot("--scene-time 0"));
  const int turned = clockPixels(Shoot("--scene-time 7.85"));  // the turn first passes 0
  EXPECT_GT(turned, 3 * edgeOn) << edgeOn << " vs " << turned;
}

// With samples the clock's edges blend into the sky: more pixels are neither sky nor gold.
TEST_F(SnapshotCommand, SamplesSmoothTheEdges) {
  auto blended = [](const TSnapshot& s) {
    int n = 0;
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x) n += !PixelAt(s, x, y).SkyBlue() && !PixelAt(s, x, y).Gold();
    return n;
  };
  const int hard = blended(Shoot("--scene-time 7.85 --samples 0"));
  const int smooth = blended(Shoot("--scene-time 7.85"));  // 4 by default
  const int smoother = blended(Shoot("--scene-time 7.85 --samples 8"));
  EXPECT_GT(smooth, hard + 50) << hard << " vs " << smooth;
  EXPECT_GT(smoother, hard + 50) << hard << " vs " << smoother;
}

TEST_F(SnapshotCommand, SkyIsBlueWhileTheSunIsHighAndBlackFarBelowTheHorizon) {
  struct Case { const char* time; bool blue; };
  for (const Case& c : {Case{"0", true}, Case{"31.4", false}}) {
    const TSnapshot s = Shoot(std::string("--scene-time ") + c.time);
    const TPixel corner = PixelAt(s, 3, 3);
    EXPECT_EQ(corner.SkyBlue(), c.blue) << c.time;
    EXPECT_EQ(corner.Black(), !c.blue) << c.time;
  }
}

TEST_F(SnapshotCommand, NumeralsStandRoundTheFace) {
  const TSnapshot s = Shoot("--scene-time 23.56");  // 7.5 pi: the face turned towards us
  // Gold in every outer band of the picture: left, right, top and bottom of the face.
  EXPECT_GT(CountGold(s, 0, 0, 110, 200), 20);
  EXPECT_GT(CountGold(s, 210, 0, 320, 200), 20);
  EXPECT_GT(CountGold(s, 110, 0, 210, 40), 10);
  EXPECT_GT(CountGold(s, 110, 160, 210, 200), 10);
}

// --size gives the picture's width and height, trailing zeros and all.
TEST_F(SnapshotCommand, SizeGivesThePicturesWidthAndHeight) {
  struct Case { const char* size; int width, height; };
  const Case cases[] = {{"100x120", 100, 120}, {"2560x10", 2560, 10}, {"10x200", 10, 200}, {"17x3", 17, 3}};
  const std::string file = (dir.Path() / "sized.png").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(Run(file + " --size " + c.size), 0) << ErrorOutput();
    TSnapshot s;
    std::string error;
    ASSERT_TRUE(ReadPng(file, &s.Width, &s.Height, &s.RGBA, &error)) << error;
    EXPECT_EQ(s.Width, c.width);
    EXPECT_EQ(s.Height, c.height);
  }
}

TEST_F(SnapshotCommand, BadInputGetsAClearMessage) {
  struct Case { std::string arguments; int status; const char* message; };
  const Case cases[] = {
      {"", 2, "--snapshot needs a file name"},
      {"x.png --size 0x10", 2, "bad size '0x10'"},
      {"x.png --size -5x3", 2, "bad size '-5x3'"},
      {"x.png --size 5x5x5", 2, "bad size '5x5x5'"},
      {"x.png --size 99999x10", 1, "99999x10 is larger than the renderer's limit"},
      {"x.png --time 25:00:00", 2, "bad time of day '25:00:00'"},
      {"x.png --scene-time -1", 2, "bad scene time '-1' (seconds, from 0 to 3600)"},
      {"x.png --scene-time", 2, "--scene-time needs a value"},
      {"x.png --frobnicate 1", 2, "unknown option '--frobnicate'"},
      {"x.png --samples 3", 2, "--samples wants 0, 2, 4 or 8 samples a pixel, not \"3\""},
      {"x.png --samples", 2, "--samples needs a value"},
      {"/nonexistent-folder/x.png --size 8x8", 1, "/nonexistent-folder/x.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << c.arguments;
    const std::string err = ErrorOutput();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.arguments << ": " << err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));
}

// Only a regular file is written over: a FIFO, a folder or a device in the picture's place is
// refused with the reason and stays what it was; a link is written through.
TEST_F(SnapshotCommand, WritesRegularFilesOnly) {
  const auto fifo = dir.Path() / "fifo.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Run(fifo.string() + " --size 8x8"), 1);
  EXPECT_NE(ErrorOutput().find("cannot write PNG \"" + fifo.string() + "\": not a regular file: a FIFO"),
            std::string::npos)
      << ErrorOutput();
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const auto target = dir.Path() / "target.png";
  std::ofstream(target) << "old";
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink("target.png", dir.Path() / "link.png");
  EXPECT_EQ(Run("link.png --size 8x6"), 0) << ErrorOutput();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.png"));
  TSnapshot s;
  std::string error;
  ASSERT_TRUE(ReadPng(target.string(), &s.Width, &s.Height, &s.RGBA, &error)) << error;
  EXPECT_EQ(s.Width, 8);
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A picture too large to be written is refused before anything is rendered. The proof that
// nothing was: the command runs where GL can't be had (libglvnd finds no EGL driver), so any
// size that gets as far as the renderer fails there, with the renderer's message.
TEST_F(SnapshotCommand, SizeTooLargeToWriteIsRefusedBeforeAnyRendering) {
  const std::string noGL = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json";
  struct Case { const char* size; int status; const char* message; };
  const Case cases[] = {
      // 2^26 pixels is the most a PNG may have: 8192 x 8192, or 16384 x 4096.
      {"16384x16384", 2, "bad size '16384x16384': 16384x16384 is too large: at most 67108864 pixels"},
      {"8193x8192", 2, "bad size '8193x8192': 8193x8192 is too large"},
      {"67108865x1", 2, "bad size '67108865x1'"},
      {"99999999999999999999x1", 2, "bad size '99999999999999999999x1'"},
      // Sizes that fit get as far as the renderer, which is not there.
      {"8192x8192", 1, "cannot render the snapshot: offscreen OpenGL"},
      {"16384x4096", 1, "cannot render the snapshot: offscreen OpenGL"},
  };
  const auto file = dir.Path() / "big.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(Run(file.string() + " --size " + c.size, noGL), c.status);
    EXPECT_NE(ErrorOutput().find(c.message), std::string::npos) << ErrorOutput();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// Stepping to the scene time costs about 0.2 s an hour of it: more than an hour is refused before
// anything is drawn (without GL, anything let through fails in the renderer instead).
TEST_F(SnapshotCommand, SceneTimeBeyondAnHourIsRefusedBeforeAnyRendering) {
  const std::string noGL = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json";
  struct Case { const char* time; int status; const char* message; };
  const Case cases[] = {
      {"3600.5", 2, "bad scene time '3600.5' (seconds, from 0 to 3600)"},
      {"1e7", 2, "bad scene time '1e7' (seconds, from 0 to 3600)"},
      {"inf", 2, "bad scene time 'inf'"},
      {"nan", 2, "bad scene time 'nan'"},
      {"3600", 1, "cannot render the snapshot: offscreen OpenGL"},
      {"0", 1, "cannot render the snapshot: offscreen OpenGL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(Run(std::string("x.png --size 8x8 --scene-time ") + c.time, noGL), c.status);
    EXPECT_NE(ErrorOutput().find(c.message), std::string::npos) << ErrorOutput();
  }
}

}  // namespace

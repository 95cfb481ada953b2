/*
 * Checks the picture, encodes it into a file replacement and commits that; the first step to fail
 * supplies the message, to which WritePng adds the path.
 */
#include "PngWriter.h"

#include "FileReplacement.h"
#include "Failure.h"
#include "PngFile.h"

namespace {

// Empty when the file was written; otherwise why not.
std::string WriteFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // A picture at fault touches no file.
  if (std::string problem = PngPictureProblem(width, height, rgba); !problem.empty()) return problem;
  TFileReplacement file(path);
  if (!file.Error().empty()) return file.Error();
  if (std::string problem; !EncodePng(file.File(), width, height, rgba, &problem)) return problem;
  // Commit comes last, so a failed encoding returns before it and the unfinished output is never
  // put in place.
  if (!file.Commit()) return file.Error();
  return {};
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  const std::string problem = WriteFile(path, width, height, rgba);
  if (problem.empty()) return true;
  return Fail(error, "cannot write PNG \"" + path + "\": " + problem);
}

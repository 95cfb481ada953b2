// Diagnostics on Linux: one line each on standard error, named after the program.
#include <unistd.h>

#include <cstdio>

#include "Diagnostics.h"

namespace {

constexpr char kProgramName[] = "zindleclock";

}  // namespace

void ReportDiagnostic(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str()); }

void ReportFatalError(const std::string& text) { ReportDiagnostic(text); }

void ReportRawLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void ReportDiagnosticAtOnce(const char* text) {
  char line[sizeof kProgramName - 1 + 2 + 200 + 1];  // name, ": ", text, newline
  std::size_t length = 0;
  for (const char* p = kProgramName; *p; ++p) line[length++] = *p;
  line[length++] = ':';
  line[length++] = ' ';
  for (const char* p = text; *p && length < sizeof line - 1; ++p) line[length++] = *p;
  line[length++] = '\n';
  if (write(STDERR_FILENO, line, length) < 0) {
    // nothing more to be done
  }
}

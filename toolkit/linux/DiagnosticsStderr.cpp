// Diagnostics on Linux: one line each on standard error, named after the program.
#include <cstdio>

#include "Diagnostics.h"

void ReportDiagnostic(const std::string& text) { std::fprintf(stderr, "zindleclock: %s\n", text.c_str()); }

void ReportFatalError(const std::string& text) { ReportDiagnostic(text); }

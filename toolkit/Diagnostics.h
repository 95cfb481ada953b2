// Messages that no window of the program shows: a note on something that went wrong while the
// program goes on, and the reason the program ends before it could start. Where they go is the
// platform's business: standard error on Linux; a program without a console needs another way.
#pragma once

#include <string>

// A note for whoever watches the program ("preview window 5 not found; ..."); the program goes
// on. Linux: the line "zindleclock: " + text on standard error.
void ReportDiagnostic(const std::string& text);
// Why the program ends now, before or instead of running; the caller ends it afterwards. The text
// may run over several lines. Linux: as ReportDiagnostic.
void ReportFatalError(const std::string& text);

// Messages that no window of the program shows: a note on something that went wrong while the
// program goes on, and the reason the program ends before it could start. Where they go is the
// platform's business: standard error on Linux; a program without a console needs another way.
// Nothing else in the program writes to standard error.
#pragma once

#include <string>

// A note for whoever watches the program ("preview window 5 not found; ..."); the program goes
// on. Linux: the line "zindleclock: " + text on standard error.
void ReportDiagnostic(const std::string& text);
// Why the program ends now, before or instead of running; the caller ends it afterwards. The text
// may run over several lines. Linux: as ReportDiagnostic.
void ReportFatalError(const std::string& text);
// A note that keeps a form of its own, without the program's name: a message box that has no
// window to show in ("caption: text"), a complaint of the window system's library in that
// library's words. Linux: the line as it stands on standard error.
void ReportRawLine(const std::string& line);
// As ReportDiagnostic, from where almost nothing may be done: a signal handler, or a handler of
// Xlib's that ends the program. One write of at most 200 characters of text, nothing allocated.
void ReportDiagnosticAtOnce(const char* text);

// The two readings of the screensaver command line that decide what the program does: the mode
// letter of the first argument and the window handle of the second.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"

// The second character of the first argument, upper-cased when it is one of a..z (other bytes,
// including those of non-ASCII characters, stay as they are). Empty when there is no argument
// or the first argument has fewer than two characters. "/s", "-S" and "xs" all give "S".
std::string ModeLetter(const std::vector<std::string>& args);

// A window handle written as decimal digits, read as a 32-bit signed integer the way the system
// passes it: 0 when the text is empty, holds anything but the digits 0-9 (signs and blanks
// included) or is above 2147483647.
HWND WindowHandleFromText(const std::string& text);

// The handle given as the second argument; 0 when there is none or it is not a handle.
HWND WindowHandleArgument(const std::vector<std::string>& args);

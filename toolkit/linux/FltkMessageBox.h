// The simple message box: text, an optional icon and one OK button, modal over all our windows.
// While it is open the application's idle handler keeps running, so animations go on behind it.
#pragma once

#include <string>

#include "Backend.h"

void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon);

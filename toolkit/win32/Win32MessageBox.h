// The modal message box: the system's own (MessageBoxA), with the animation behind it going on.
#pragma once

#include <string>

#include "Backend.h"

void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon);

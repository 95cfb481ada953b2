// The clock as one of XScreenSaver's savers ("hack mode", see HackOptions.h).
#pragma once

#include <string>
#include <vector>

// Draws the live clock into the chosen window until SIGTERM or SIGINT comes or the window goes
// away; returns the program's exit status (0 then, 1 for a bad command line or a window that
// does not exist).
int RunHackMode(const std::vector<std::string>& args);

// zindleclock --snapshot FILE.png [--size WxH] [--time HH:MM:SS] [--scene-time SECONDS] [--samples N]
#pragma once

#include <string>
#include <vector>

// Runs the snapshot command with the words after "--snapshot"; returns the exit status.
int RunSnapshotCommand(const std::vector<std::string>& words);

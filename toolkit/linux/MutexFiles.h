// Where the named mutexes of Linux live: one lock file per name and X display, in a folder that
// belongs to the user alone. Sharing a folder such as /tmp with every user would let another
// user's saver, or a file that any local user leaves there, take the name from everyone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The display's name as one X server knows it: the screen number goes (one server is one session,
// whatever screen a saver draws on) and every way of naming the local machine becomes the empty
// host. "localhost:0.0", "unix:0" and ":0.1" are all ":0"; "pc7:10.0" is "pc7:10". A name
// without a display number is kept as it is.
std::string NormalisedDisplay(std::string_view display);

// "GLScene::ScreenSaver" on ":0" -> "mutex-GLScene__ScreenSaver@:0.lock": characters that are
// not safe in a file name become "_" (the display keeps its colon). Without a display, no "@"
// part.
std::string MutexFileName(std::string_view mutexName, std::string_view display);

// The folders to try, best first: the user's runtime folder ($XDG_RUNTIME_DIR, when set), then
// a folder of the user's own in the temporary folder ($TMPDIR or /tmp, "zindleclock-<uid>").
std::vector<std::string> MutexFolders();

// Makes the folder (mode 0700) when it is missing and checks that it is one the user alone can
// use: a real folder, not a link, owned by the user, with no access for group or others.
// nullopt when it is; otherwise the reason, naming the folder.
std::optional<std::string> PrivateFolderProblem(const std::string& folder);

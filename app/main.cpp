// Program entry: initialise the application, create the clock window, run.
//
// The window's screensaver host reads the command line while the window is created and enters
// its mode (settings, password change, preview or run). "--snapshot" instead renders the clock
// into a PNG file without any window.
#include <exception>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Fonts.h"
#include "Forms.h"
#include "Platform.h"
#include "SnapshotCommand.h"
#include "System.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--snapshot")
    return RunSnapshotCommand(std::vector<std::string>(argv + 2, argv + argc));

  SetCommandLine(argc, argv);
  std::string error;
  if (!InstallPlatformBackend(&error)) {
    ReportFatalError(error);
    return 1;
  }
  InstallFontMatcher();

  TApplication application;
  Application->Initialize();
  try {
    Application->CreateForm(Form1);
  } catch (const std::exception& error) {  // a built-in description that does not read
    ReportFatalError(error.what());
    return 1;
  }
  Application->Run();
  return 0;
}

// Program entry: initialise the application, create the clock window, run.
//
// The window's screensaver host reads the command line while the window is created and enters
// its mode (settings, password change, preview or run). "--snapshot" instead renders the clock
// into a PNG file without any window; hack mode runs it as an XScreenSaver saver (HackMode.h).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Fonts.h"
#include "Forms.h"
#include "HackMode.h"
#include "HackOptions.h"
#include "Platform.h"
#include "SnapshotCommand.h"
#include "System.h"
#include "Unit1.h"

#ifdef _WIN32
constexpr THelpSystem kHelpSystem = THelpSystem::Windows;
#else
constexpr THelpSystem kHelpSystem = THelpSystem::X11;
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  switch (ClassifyCommandLine(args)) {
    case TProgramRequest::Snapshot:
      return RunSnapshotCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    case TProgramRequest::Help:
      std::fputs(ProgramHelp(kHelpSystem).c_str(), stdout);
      return 0;
    case TProgramRequest::Version:
      std::printf("zindleclock %s\n", ZC_VERSION);
      return 0;
    case TProgramRequest::HackMode:
#ifndef _WIN32
      SetCommandLine(argc, argv);
      return RunHackMode(args);
#else
      [[fallthrough]];  // XScreenSaver lives only on X11; on Windows these are switches like any other
#endif
    case TProgramRequest::WindowsSwitches:
      break;
  }
  if (std::string error = FindSamplesAfterSwitches(args, TGLViewControl::DefaultSamples); !error.empty()) {
    ReportFatalError(error);
    return 2;
  }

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

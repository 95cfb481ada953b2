// A request to stop the program, made by a signal (the XScreenSaver daemon stops its savers with
// SIGTERM) and looked at by the main loop and by every wait that could hold the program up.
#pragma once

// Async-signal-safe: a signal handler may call it.
void RequestProgramStop();
bool ProgramStopRequested();
// Takes the request back (tests, which go on after a stop).
void ClearProgramStopRequest();

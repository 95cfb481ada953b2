// Hearing at once when the X server's monitors change (RandR), so that a window over all of them
// follows within a frame rather than at its next periodic check.
#pragma once

// Asks the server for RandR's screen, CRTC and output change events on FLTK's display; each one
// tells the forms over all monitors (TForm::MonitorsChanged). A server without RandR (several
// X screens joined by Xinerama: fixed while it runs) sends none, and the periodic check remains.
void InstallMonitorWatch();

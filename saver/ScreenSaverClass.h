// Teaches a form reader the screensaver host, so that a window's stored description can hold it:
//   object ScreenSaver1: TScreenSaver
//     Options = [ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents]
//     OnPropertiesRequested = ScreenSaver1PropertiesRequested
//   end
#pragma once

#include "FormReader.h"

void RegisterScreenSaverClass(TFormReader& reader);

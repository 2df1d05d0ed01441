// Between the Win32 model and the Direct3D model above it. The Win32 model tells it that
// the application was deactivated (another application took the activation, or its last
// visible window went) or activated again; the Direct3D model defines that call, since the
// runtime loses a full-screen device when its application is deactivated. The Direct3D
// model asks the Win32 model to activate the focus window's application, as the runtime's
// full-screen CreateDevice does.
#pragma once

#include <windows.h>

namespace layer {

void ApplicationActivationChanged(bool active);
// An inactive application becomes the active one at its live window, which the system
// tells each of its windows (WM_ACTIVATEAPP) before this returns; else nothing happens.
void ActivateApplication(HWND hWnd);

} // namespace layer

// Between the Win32 model and the Direct3D model above it, whose calls run one way: down.
// The Direct3D model registers a hook here when it starts, since the runtime loses a
// full-screen device when its application is deactivated (another application took the
// activation, or its last visible window went), and the Win32 model calls that hook at each
// change of the application's activation. The Direct3D model asks the Win32 model to
// activate the focus window's application, as the runtime's full-screen CreateDevice does.
#pragma once

#include <windows.h>

namespace layer {

// One hook, called with the application's new activation before its windows hear of it;
// registering another replaces it.
using ApplicationActivationHook = void (*)(bool active);
void OnApplicationActivation(ApplicationActivationHook hook);
// An inactive application becomes the active one at its live window, which the system
// tells each of its windows (WM_ACTIVATEAPP) before this returns; else nothing happens.
void ActivateApplication(HWND hWnd);

} // namespace layer

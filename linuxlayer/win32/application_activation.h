// What the Win32 model tells the Direct3D model above it: another application took the
// activation from this one, or gave it back. The Direct3D model defines it, since the
// runtime loses a full-screen device when its application is deactivated.
#pragma once

namespace layer {

void ApplicationActivationChanged(bool active);

} // namespace layer

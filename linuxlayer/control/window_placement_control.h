// Control of the Linux layer's SetWindowPos, for tests: refused, as the system may refuse
// it, with the last error it leaves.
#pragma once

#include <windows.h>

namespace layer {

// From now on SetWindowPos of a live window fails with this last error; 0 lets it succeed
// again.
void RefuseWindowPlacement(DWORD lastError);

} // namespace layer

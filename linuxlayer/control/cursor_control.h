// Control of the Linux layer's cursor, for tests: the display count that ShowCursor
// raises and lowers.
#pragma once

namespace layer {

// A mouse is installed, so the count starts at 0: the cursor shown.
int CursorDisplayCount();

} // namespace layer

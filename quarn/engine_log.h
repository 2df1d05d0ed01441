// What the engine's other parts ask of its log beyond EM's lines, declared here rather than
// in platform/quarn.h: the program has no use for it, and quarn.dll does not export it.
#pragma once

namespace quarn {

// Writes to the log file how often its last line came again, if it did: called as the
// engine shuts down, so that a run that ends in an orderly way, through Shutdown or the
// exit-time destructors, leaves no count untold.
void EndLogRepeats();

} // namespace quarn

// Control of the Linux layer's standard error and debugger output, for tests: whether the
// process has a standard error at all, and the text written to each.
#pragma once

#include <string>

namespace layer {

struct OutputSettings {
    // A GUI program started from Explorer has no standard error; GetStdHandle gives null.
    bool hasStandardError = true;
};
OutputSettings& Outputs();

// Everything written so far to the standard error handle and to the debugger.
const std::string& StandardErrorText();
const std::string& DebuggerText();

void ResetOutputs();

} // namespace layer

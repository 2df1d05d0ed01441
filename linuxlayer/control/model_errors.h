// What the Linux layer's models find wrong in how they are called: an object used after
// its last release, a texture released or bound while locked, a module unloaded under
// its objects. Each error is logged as "model error: ..." where it happens and kept, so
// that a test can check that a run made none.
#pragma once

#include <string>
#include <vector>

namespace layer {

void ReportModelError(const std::string& error);
const std::vector<std::string>& ModelErrors();
void ResetModelErrors();

} // namespace layer

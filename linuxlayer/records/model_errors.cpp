// Keeps every error the models find in how they are called, for a test to read and clear,
// and traces each among the calls as it is found, so that it shows where it happened.
#include "linuxlayer/control/model_errors.h"

#include "linuxlayer/control/trace.h"

namespace layer {
namespace {

// Never destroyed: errors found by exit-time destructors are kept too.
std::vector<std::string>& Errors() {
    static auto* errors = new std::vector<std::string>;
    return *errors;
}

} // namespace

void ReportModelError(const std::string& error) {
    Errors().push_back(error);
    Log("model error: " + error);
}

const std::vector<std::string>& ModelErrors() {
    return Errors();
}

void ResetModelErrors() {
    Errors().clear();
}

} // namespace layer

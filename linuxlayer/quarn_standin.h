// Control of the Linux layer's stand-in for the engine library: it implements the classes
// and globals of platform/quarn.h by logging each call with its arguments and returning
// what a test chose. Its log object EM logs the program's lines instead of printing them.
#pragma once

#include "platform/quarn.h"

#include <cstdint>
#include <functional>

namespace layer {

struct EngineSettings {
    // A true Init points pDev at the recording device; a false one leaves it null.
    bool initSucceeds = true;
    // Run inside Init before it returns, as the real engine's window and device calls
    // deliver sent messages to the window.
    std::function<void()> duringInit;
    // What LoadFromFile returns.
    uint16_t textureHandle = 1;
};
EngineSettings& Engine();

} // namespace layer

// A test program may define this to look at the process when an engine object has been
// constructed: the stand-in calls it, if it is defined, at the end of each constructor.
// Static objects are constructed before main, where no hook set at run time could reach.
[[gnu::weak]] void OnEngineObjectConstructed(const char* className);

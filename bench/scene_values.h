// The values the scene computes with, as the benchmarks' inputs: its camera, its
// projection and the clock reading of a system that has been up for a day.
#pragma once

#include "math/types.h"
#include "scene/clock_angle.h"

#include <cstdint>

namespace scene_values {

inline constexpr Vector3 Eye{0.0f, 1.0f, -4.0f};
inline constexpr Vector3 At{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};

inline constexpr float FieldOfViewY = 0.7853982f;
inline constexpr float AspectRatio = 1.3333334f;
inline constexpr float NearPlane = 1.0f;
inline constexpr float FarPlane = 100.0f;

// The scene's angle is the clock times 0.001, never reduced: after a day it is 86,400
// radians, where sine and cosine cost what they cost in use, not what they cost near 0.
inline constexpr uint32_t ClockMilliseconds = 86'400'000;
inline constexpr float Angle = AngleFromClock(ClockMilliseconds);

} // namespace scene_values

#pragma once

#include <cstdint>

// The arithmetic of automatic cycling that needs no window.
namespace zilumo::CycleTimer {

// The cycling timer fires every TickMs milliseconds of real time, and every
// tick counts as many milliseconds of the period, so that a period set to s
// seconds lasts s seconds of real time.
inline constexpr int TickMs = 10;

// The speed slider's range, in seconds.
inline constexpr int MinSeconds = 1;
inline constexpr int MaxSeconds = 60;

// The slider position for a stored cycling interval: a value of 1000 or more
// is an interval in milliseconds (older settings and the built-in default
// 5500) and becomes whole seconds, halves to even; the result is brought into
// the slider's range at the nearer end.
int sliderSeconds(std::int32_t storedInterval);

// The countdown shown by the bar on a counting tick: the milliseconds left of a
// period of sliderSeconds after elapsedMs, or 0 when that lies outside the
// bar's range 0..barMaximum (the slider was moved during the period).
int barValue(int sliderSeconds, double elapsedMs, int barMaximum);

}  // namespace zilumo::CycleTimer

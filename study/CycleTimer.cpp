#include "study/CycleTimer.h"

#include "app/Conversions.h"

#include <algorithm>

namespace zilumo::CycleTimer {

int sliderSeconds(std::int32_t storedInterval)
{
    std::int64_t seconds = storedInterval;
    if (storedInterval >= 1000)
        seconds = Conversions::roundHalfEven(double(storedInterval) / 1000.0);
    return int(std::clamp<std::int64_t>(seconds, MinSeconds, MaxSeconds));
}

int barValue(int sliderSeconds, double elapsedMs, int barMaximum)
{
    const double left = double(sliderSeconds) * 1000.0 - elapsedMs;
    if (left < 0.0 || left > double(barMaximum))
        return 0;
    return int(left);
}

}  // namespace zilumo::CycleTimer

/*
 * Draws a 1-based position from a generator that is reseeded from the clock on every call, then
 * moves a repeat of the last draw to a neighbouring position.
 */
#include "study/RandomOrder.h"

#include "library/Scramble.h"

namespace zilumo {

std::int32_t PickRandomPosition(std::int16_t count, std::int16_t &lastPosition, RuntimeRandom &random)
{
    random.reseedFromClock();
    const float r = random.next();
    // For example, count 10 and r 0.35 give 3.5 + 1 = 4.5, truncated to position 4.
    std::int32_t position = std::int32_t(float(count) * r + 1.0f);
    if (position == lastPosition && count > 1)
        position = position == count ? position - 1 : position + 1;
    lastPosition = std::int16_t(position);
    return position;
}

}  // namespace zilumo

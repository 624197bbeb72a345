#pragma once

#include <cstdint>

namespace zilumo {

class RuntimeRandom;

// A 1-based random position among count cards that differs from the last one
// drawn whenever there are two or more cards: a repeat of the last position n
// goes to n - 1, any other repeat p to p + 1. Stores the result in lastPosition.
std::int32_t PickRandomPosition(std::int16_t count, std::int16_t &lastPosition, RuntimeRandom &random);

}  // namespace zilumo

#pragma once
// Packing of a floating-point RGB colour into the 32-bit shared-exponent
// texel (three 9-bit mantissas, one 5-bit exponent with bias 15).
#include <cstdint>

// Components are clamped to [0, 65408], the largest value the format holds;
// not-a-number and values not above 0 pack as 0.
uint32_t PackRGB9E5(float r, float g, float b);

#pragma once
// The colour kernels the modules and the renderer share: a MinMaxGradient
// evaluated for four particles at once, and the 8-bit colour lerp. The
// blend-or-fixed rule of the two gradients is chosen once per loop by
// picking one of four evaluators, never per particle.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"

// Per component c0 + floor(((c1 − c0) × f + 128) / 256), kept to 8 bits;
// f in 0..255.
ColorRGBA32 LerpColor32(ColorRGBA32 c0, ColorRGBA32 c1, int32_t f);
// LerpColor32 for four lanes at once on 16-bit lanes of the components.
void LerpColor32x4(const ColorRGBA32 c0[4], const ColorRGBA32 c1[4], const int32_t f[4], ColorRGBA32 out[4]);

// The lanes' random factors as lerp weights: × 255 truncated, within
// 0..255, NaN 0.
void LerpWeights(const float randoms[4], int32_t weights[4]);

// Four lanes: a time and a random factor in [0, 1) each.
typedef void (*MinMaxGradient4Function)(const MinMaxGradient& gradient, const float times[4], const float randoms[4], ColorRGBA32 out[4]);

// MaxFixed and MinFixed name the rule each gradient is evaluated with;
// mode 4 reads the max gradient at the random factors by its own mode.
template<bool MaxFixed, bool MinFixed>
void EvaluateMinMaxGradient4(const MinMaxGradient& gradient, const float times[4], const float randoms[4], ColorRGBA32 out[4]);

// The evaluator for the gradients' own modes; a gradient the mode does not
// use counts as blend.
MinMaxGradient4Function SelectMinMaxGradient4(const MinMaxGradient& gradient);

#pragma once
// How a component orders its states and turns their weights into blend
// weights for one bound curve: higher layers take their summed weight
// (at most 1) first, each lower layer shares what is left, and the result
// always sums to 1.
#include <cstddef>

class AnimationState;

// The order of the component's state list: the greater layer first, then
// the greater name (byte-wise unsigned; a proper prefix is smaller).
bool AnimationStateSortsBefore(const AnimationState& a, const AnimationState& b);

// Whether a state drives a curve it has: a clip, enabled, weight above
// 0.0001, normal blending.
bool AnimationStateContributes(const AnimationState& state);

// weights[i] for states[i] in list order; contributes[i] says whether the
// state drives this curve. All 0 when nothing contributes.
void CalculateWeights(const AnimationState* const* states, const bool* contributes, size_t count, float* weights);

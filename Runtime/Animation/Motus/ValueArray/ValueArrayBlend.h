#pragma once
// The blends of value arrays, all in place and without allocation. Each
// works on positions, quaternions, scales, floats and ints of one layout
// (ints and bools where said); a value beyond any of the records' counts is
// left alone.
//
// A weighted blend of several inputs clears the written mask, accumulates
// each input with its weight and mask, and finishes with or without the
// default values. A layer stack starts from the defaults with every flag of
// the unwritten mask set and blends each layer in order. Additive data is
// made with SubtractValueArray against reference values and applied with
// AddValueArrayAdditive.
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"

namespace motus
{
// For each value whose source-mask flag is set: a value not yet written
// starts from zero (an int from weight -1) and gets its written flag; then
// positions, scales and floats add w x source and w to their weight;
// quaternions too, the source negated first when its dot product with the
// running sum has the sign bit set; an int takes the source's value when w
// is above its weight (the heaviest input wins, the earlier on a tie).
void AccumulateValueArray(ValueArray& accumulator, ValueArrayWeight& weights, ValueArrayMask& written,
    const ValueArray& source, const ValueArrayMask& sourceMask, float w);
// With defaults, every written position, quaternion, scale and float whose
// weight is below 1 adds (1 - weight) x default (quaternions hemisphere-
// aligned with the running value); ints are left. Then every written
// quaternion is normalized (a zero sum gives the identity).
void FinishValueArrayBlend(ValueArray& values, const ValueArrayMask& written, const ValueArrayWeight& weights, const ValueArray* defaults);
// For each value whose layer-mask flag is set, from "previous" (the base
// value while its unwritten flag is set, else the output's): additive adds
// the layer scaled by w (a rotation weighted and composed on the right),
// override below w 1 interpolates toward the layer, from w 1 takes it; an
// int takes the layer's above w 0.5. The unwritten flag is cleared. Bools
// and triggers are not blended.
void BlendValueArrayLayer(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, bool additive,
    ValueArray& output, ValueArrayMask& unwritten, float w);
// Where the mask is set, values become deltas against the reference:
// value - reference, and conjugate(reference) x value for rotations.
void SubtractValueArray(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// Where the mask is set, the output gains w times the difference of a and
// b: w x (a - b), and for rotations conjugate(b) x a weighted by w and
// composed on the right.
void AddValueArrayAdditive(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask, float w);
}

#pragma once
// The native side of the math the script value types do not compute
// themselves: vector and rotation interpolation, axis-angle, look and
// from-to rotations, Euler conversion, the matrix inverse and TRS, and the
// power-of-two tests. Each call takes the caller's records (native twins of
// the script types) and writes its result record whole.

// Registers them; the start-up registration lists call it.
void RegisterMathBindings();

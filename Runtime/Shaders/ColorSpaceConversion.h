#pragma once
// Conversion of colour components between gamma and linear space, as colour
// values are stored in linear space when the project renders linear.

// v ≤ 0.04045 (negative too): v / 12.92; below 1: ((v + 0.055) / 1.055)^2.4;
// 1: 1; above 1: v^2.2.
float GammaToLinearSpace(float value);
// s ≤ 0: 0; up to 0.0031308: s × 12.92; below 1: s^(5/12) × 1.055 − 0.055;
// 1: 1; above 1: s^(1/2.2).
float LinearToGammaSpace(float value);

#pragma once
// Second-order (nine-coefficient) real spherical harmonics per colour
// channel, for ambient and probe lighting.
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

// Names of the shader properties that receive the seven constants of
// SphericalHarmonicsL2::GetShaderConstants, in that order.
extern const char* const kSphericalHarmonicsShaderConstantNames[7];

struct SphericalHarmonicsL2
{
    enum
    {
        kCoefficientCount = 9,
        kChannelCount = 3,
        kTotalCount = kCoefficientCount * kChannelCount,
        kShaderConstantCount = 7
    };

    // Channel-major: coefficient k of channel c (0 red, 1 green, 2 blue) at
    // 9c + k, in the order constant, y, z, x, xy, yz, z^2 - 1/3, xz, x^2 - y^2.
    float coefficients[kTotalCount] = {};

    float& Get(int channel, int k) { return coefficients[channel * kCoefficientCount + k]; }
    float Get(int channel, int k) const { return coefficients[channel * kCoefficientCount + k]; }

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    // this += other x weight, coefficient by coefficient.
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds the colour to the constant band; alpha is ignored.
    void AddAmbient(const ColorRGBAf& color);
    // direction must be a unit vector: it is not normalised here.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);
    // SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC.
    void GetShaderConstants(Vector4f out[kShaderConstantCount]) const;
};

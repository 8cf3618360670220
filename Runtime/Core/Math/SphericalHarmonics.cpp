/*
 * Accumulates ambient and directional light into nine coefficients per colour channel and repacks
 * them as seven shader vectors. Lights and other sets add to what is already stored, so a fresh
 * sum starts from a new object or SetZero. GetShaderConstants only reads, and can be called at any
 * point of the accumulation.
 */
#include "Runtime/Core/Math/SphericalHarmonics.h"

const char* const kSphericalHarmonicsShaderConstantNames[7] = {
    "tarvo_SHAr", "tarvo_SHAg", "tarvo_SHAb", "tarvo_SHBr", "tarvo_SHBg", "tarvo_SHBb", "tarvo_SHC"
};

void SphericalHarmonicsL2::SetZero()
{
    for (float& c : coefficients)
        c = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kTotalCount; ++i)
        coefficients[i] += other.coefficients[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kTotalCount; ++i)
        coefficients[i] += other.coefficients[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    // Goes in unscaled: an ambient red of 0.2 alone comes out as 0.2 for every normal.
    Get(0, 0) += color.r;
    Get(1, 0) += color.g;
    Get(2, 0) += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    const float x = direction.x, y = direction.y, z = direction.z;
    // The basis functions at the direction, each with the factor that turns
    // a directional light into its irradiance contribution.
    const float basis[kCoefficientCount] = {
        0.2820948f,
        -0.48860252f * y,
        0.48860252f * z,
        -0.48860252f * x,
        1.0925485f * x * y,
        -1.0925485f * y * z,
        0.9461747f * (z * z - 0.33333334f),
        -1.0925485f * x * z,
        0.54627424f * (x * x - y * y)
    };
    // The signs match those of the basis, so each product is positive times its polynomial and the
    // shader can add all terms. Along +Z a channel of 1 adds about 0.2353, 0.4706 and 0.1471 to
    // coefficients 0, 2 and 6, and nothing elsewhere.
    static const float kFactor[kCoefficientCount] = {
        0.28209478f, -0.32573497f, 0.32573497f, -0.32573497f, 0.2731371f, -0.2731371f, 0.07884789f, -0.2731371f, 0.13656855f
    };
    // Overall scale from the light's intensity to the irradiance convolution.
    const float kLightScale = 2.956793f;
    const float channels[kChannelCount] = { color.r, color.g, color.b };
    for (int c = 0; c < kChannelCount; ++c)
    {
        const float value = channels[c] * kLightScale;
        for (int k = 0; k < kCoefficientCount; ++k)
            Get(c, k) += value * basis[k] * kFactor[k];
    }
}

void SphericalHarmonicsL2::GetShaderConstants(Vector4f out[kShaderConstantCount]) const
{
    for (int c = 0; c < kChannelCount; ++c)
    {
        // Coefficient 6 multiplies 3z^2 - 1 in the shader: the -1 is folded into the constant term
        // here, and the 3 into the z^2 slot below.
        out[c] = Vector4f(Get(c, 3), Get(c, 1), Get(c, 2), Get(c, 0) - Get(c, 6));
        out[kChannelCount + c] = Vector4f(Get(c, 4), Get(c, 5), 3.0f * Get(c, 6), Get(c, 7));
    }
    out[2 * kChannelCount] = Vector4f(Get(0, 8), Get(1, 8), Get(2, 8), 1.0f);
}

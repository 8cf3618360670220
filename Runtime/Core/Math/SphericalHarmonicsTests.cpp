/*
 * Checks the accumulation of light and its packing into shader constants. Evaluate plays the part
 * of the shader, so a light can be followed from AddDirectionalLight through GetShaderConstants to
 * a brightness for a given normal. Numbered supplies a set in which every coefficient differs, for
 * the tests on single coefficients, packing and sums.
 */
#include "Runtime/Core/Math/SphericalHarmonics.h"

#include <gtest/gtest.h>

namespace
{
    // What a shader computes from the seven constants for a normal n, per
    // channel.
    float Evaluate(const Vector4f constants[7], int channel, const Vector3f& n)
    {
        // The first three vectors hold the linear and constant terms per channel, the next three
        // the quadratic ones, and the last holds x^2 - y^2 for all channels, indexed by channel.
        const Vector4f& a = constants[channel];
        const Vector4f& b = constants[3 + channel];
        const Vector4f& c = constants[6];
        return a.x * n.x + a.y * n.y + a.z * n.z + a.w
            + b.x * n.x * n.y + b.y * n.y * n.z + b.z * n.z * n.z + b.w * n.z * n.x
            + c[channel] * (n.x * n.x - n.y * n.y);
    }

    // Distinct values make a swapped coefficient visible, and multiples of 0.25 this small are
    // exact in float, so the packing and sum tests can compare with EXPECT_EQ.
    SphericalHarmonicsL2 Numbered()
    {
        SphericalHarmonicsL2 sh;
        for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
            sh.coefficients[i] = 0.25f * float(i + 1);
        return sh;
    }
}

TEST(SphericalHarmonics, WhiteLightAlongZChangesOnlyCoefficientsZeroTwoAndSix)
{
    // Starting from nonzero coefficients shows that the light is added and does not overwrite.
    const SphericalHarmonicsL2 before = Numbered();
    SphericalHarmonicsL2 sh = before;
    sh.AddDirectionalLight(Vector3f(0.0f, 0.0f, 1.0f), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));

    // At (0, 0, 1) the terms with x or y vanish and z^2 - 1/3 is 2/3, which leaves these three
    // products.
    const float k0 = 2.956793f * 0.2820948f * 0.28209478f;
    const float k2 = 2.956793f * 0.48860252f * 0.32573497f;
    const float k6 = 2.956793f * 0.9461747f * 0.6666667f * 0.07884789f;
    for (int c = 0; c < 3; ++c)
    {
        for (int k = 0; k < 9; ++k)
        {
            SCOPED_TRACE(testing::Message() << "channel " << c << " k " << k);
            const float added = k == 0 ? k0 : (k == 2 ? k2 : (k == 6 ? k6 : 0.0f));
            // Untouched coefficients must stay bit for bit the same; the others get a rounding
            // allowance because the products are formed in a different order.
            if (added == 0.0f)
                EXPECT_EQ(before.Get(c, k), sh.Get(c, k));
            else
                EXPECT_FLOAT_EQ(before.Get(c, k) + added, sh.Get(c, k));
        }
    }
}

// A light of colour 1 seen from its own direction evaluates to 1 (and to the
// same ringing value from the opposite side) whatever the direction: every
// basis sign, order and factor has to agree for that.
TEST(SphericalHarmonics, ALightEvaluatesAlikeFromEveryDirection)
{
    const Vector3f directions[] = {
        {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0},
        Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, -0.5f)), Normalize(Vector3f(0.2f, -0.7f, 0.4f))
    };
    // Three different channel values, so mixing up channels changes the result.
    const ColorRGBAf color(1.0f, 0.5f, 2.0f, 1.0f);
    for (const Vector3f& d : directions)
    {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        SphericalHarmonicsL2 sh;
        sh.AddDirectionalLight(d, color);
        Vector4f constants[7];
        sh.GetShaderConstants(constants);
        const float channels[3] = { color.r, color.g, color.b };
        for (int c = 0; c < 3; ++c)
        {
            // For colour 1 the constant, linear and quadratic parts are about 0.2353 + 0.4706 +
            // 0.2941 = 1.
            EXPECT_NEAR(channels[c], Evaluate(constants, c, d), 2e-5f * channels[c]);
            // Seen from behind only the linear part changes sign: 0.2353 - 0.4706 + 0.2941 is
            // about 0.0588, which is 0.25 / 4.25.
            EXPECT_NEAR(channels[c] * 0.25f / 4.25f, Evaluate(constants, c, -d), 2e-5f * channels[c]);
        }
    }
}

TEST(SphericalHarmonics, AmbientOnlyGivesAConstantTerm)
{
    SphericalHarmonicsL2 sh;
    sh.AddAmbient(ColorRGBAf(0.2f, 0.4f, 0.6f, 0.9f));
    Vector4f constants[7];
    sh.GetShaderConstants(constants);
    // The alpha of 0.9 appears nowhere; the 1 in the last vector is the fixed fourth component,
    // present even without light.
    const Vector4f expected[7] = {
        {0, 0, 0, 0.2f}, {0, 0, 0, 0.4f}, {0, 0, 0, 0.6f}, {}, {}, {}, {0, 0, 0, 1}
    };
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(expected[i][j], constants[i][j]) << kSphericalHarmonicsShaderConstantNames[i] << " " << j;
}

TEST(SphericalHarmonics, ShaderConstantsTakeTheirCoefficients)
{
    // Coefficient 9c + k holds 0.25 (9c + k + 1).
    const SphericalHarmonicsL2 sh = Numbered();
    Vector4f constants[7];
    sh.GetShaderConstants(constants);
    // Recomputes the numbering independently of Get: s(1, 3) = 0.25 * 13 = 3.25, the x coefficient
    // of green.
    auto s = [](int c, int k) { return 0.25f * float(9 * c + k + 1); };
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(Vector4f(s(c, 3), s(c, 1), s(c, 2), s(c, 0) - s(c, 6)), constants[c]);
        EXPECT_EQ(Vector4f(s(c, 4), s(c, 5), 3.0f * s(c, 6), s(c, 7)), constants[3 + c]);
    }
    EXPECT_EQ(Vector4f(s(0, 8), s(1, 8), s(2, 8), 1.0f), constants[6]);
    EXPECT_STREQ("tarvo_SHC", kSphericalHarmonicsShaderConstantNames[6]);
}

TEST(SphericalHarmonics, SumsAndWeightedSums)
{
    const SphericalHarmonicsL2 numbered = Numbered();
    SphericalHarmonicsL2 sh = numbered;
    sh += numbered;
    sh.AddWeighted(numbered, 0.5f);
    // One copy, plus one from +=, plus half of one from AddWeighted makes 2.5.
    for (int i = 0; i < SphericalHarmonicsL2::kTotalCount; ++i)
        EXPECT_EQ(2.5f * numbered.coefficients[i], sh.coefficients[i]) << i;
    sh.SetZero();
    for (float c : sh.coefficients)
        EXPECT_EQ(0.0f, c);
}

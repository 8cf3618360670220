/*
 * Checks the settings record on its own, without texture objects: its defaults, the anisotropy
 * calculation, the values passed to a device and the filter restrictions by format. Tables of
 * cases vary the limits and the capabilities, and scoped helpers put that process-wide state back
 * so that cases do not influence one another. A recording device keeps each applied sampler for
 * comparison.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The mip bias is left at the 0 that the constructor's Reset gives.
GLTextureSettings Settings(int32_t filter, int32_t aniso, int32_t wrap = 0)
{
    GLTextureSettings settings;
    settings.m_FilterMode = filter;
    settings.m_Aniso = aniso;
    settings.m_WrapMode = wrap;
    return settings;
}

// Restores the process-wide limits after a case.
struct ScopedAnisoLimits
{
    ScopedAnisoLimits(int32_t minimum, int32_t maximum)
    {
        // The old limits must be read before the new ones are set, or the destructor would restore
        // the wrong pair.
        GetGlobalAnisoLimits(savedMin, savedMax);
        SetGlobalAnisoLimits(minimum, maximum);
    }
    ~ScopedAnisoLimits() { SetGlobalAnisoLimits(savedMin, savedMax); }
    int32_t savedMin, savedMax;
};
}

TEST(GLTextureSettings, ResetGivesBilinearAnisoOneRepeat)
{
    // Each field starts away from its default, so a field that Reset missed would show.
    GLTextureSettings settings = Settings(0, 7, 1);
    settings.m_MipBias = 2.0f;
    settings.Reset();
    EXPECT_EQ(settings.m_FilterMode, 1);
    EXPECT_EQ(settings.m_Aniso, 1);
    EXPECT_EQ(settings.m_MipBias, 0.0f);
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST(GLTextureSettings, EffectiveAnisotropyKeepsWithinTheLimits)
{
    struct Case { int32_t minimum, maximum, filter, aniso, expected; };
    // Limits 9-16 with filter 1 raise 4 to 9, but leave anisotropy 0 at 1 and point filtering at
    // 1. Limits 1-1 bring 8 down to 1.
    const Case cases[] = {
        { 1, 16, 1, 0, 1 }, { 1, 16, 0, 0, 1 }, { 1, 16, 0, 1, 1 }, { 9, 16, 0, 4, 1 },
        { 9, 16, 1, 4, 9 }, { 9, 16, 2, 12, 12 }, { 1, 16, 1, 32, 16 }, { 1, 1, 2, 8, 1 }, { 9, 16, 1, 0, 1 },
    };
    for (const Case& c : cases)
    {
        // Lives for one iteration, so the limits are restored before the next case sets its own.
        ScopedAnisoLimits limits(c.minimum, c.maximum);
        EXPECT_EQ(Settings(c.filter, c.aniso).GetEffectiveAnisotropy(), c.expected)
            << "limits " << c.minimum << "-" << c.maximum << " filter " << c.filter << " aniso " << c.aniso;
    }
}

TEST(GLTextureSettings, ApplyHandsTheDeviceEveryValue)
{
    ScopedGraphicsCaps caps;
    SamplerRecordingDevice device;
    GLTextureSettings settings = Settings(2, 4, 0);
    settings.m_MipBias = -0.5f;
    caps->npotSupport = 1;
    // All three calls say that the size is not a power of two, so only the dimension and the
    // support level decide about clamping.
    settings.Apply(device, 17, 2, true, 1, 2, true);
    // Dimension 3 on the same restricted device keeps repeat, since only dimension 2 is clamped.
    settings.Apply(device, 18, 3, false, 0, 1, true);
    caps->npotSupport = 2;
    settings.Apply(device, 19, 2, false, 0, 2, true);
    ASSERT_EQ(device.samplers.size(), 3u);
    const GfxSamplerSettings& first = device.samplers[0].settings;
    EXPECT_EQ(device.samplers[0].texture, 17u);
    EXPECT_EQ(first.dimension, 2);
    EXPECT_EQ(first.filter, 2);
    EXPECT_EQ(first.wrap, 1);   // a non-power-of-two 2D texture on a restricted device clamps
    EXPECT_EQ(first.anisotropy, 4);
    EXPECT_TRUE(first.hasMipMap);
    EXPECT_EQ(first.colorSpace, 1);
    EXPECT_EQ(first.mipBias, -0.5f);
    EXPECT_EQ(first.compareMode, 2);
    EXPECT_EQ(device.samplers[1].settings.wrap, 0);   // not 2D
    EXPECT_EQ(device.samplers[2].settings.wrap, 0);   // full support
    // The clamped first call did not write back into the record.
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST(GLTextureSettings, FormatsTheDeviceCannotFilterArePointFiltered)
{
    struct Case { bool half, flt, depth; int32_t format; bool renderTexture; int32_t expected; };
    // Render-texture format 1 goes to point when either half or depth filtering is missing, and 15
    // depends on half filtering alone. The shared-exponent format counts as neither half nor
    // float, so it stays trilinear with no capability at all.
    const Case cases[] = {
        { false, true, true, kTexFormatRHalf, false, 0 }, { true, false, false, kTexFormatRGBAHalf, false, 2 },
        { true, false, true, kTexFormatRFloat, false, 0 }, { true, false, true, kTexFormatARGBFloat, false, 0 },
        { false, true, false, kTexFormatRGBFloat, false, 2 }, { false, false, false, kTexFormatRGBA32, false, 2 },
        { false, false, false, kTexFormatRGB9e5Float, false, 2 },
        { true, true, false, 1, true, 0 }, { true, true, true, 1, true, 2 }, { false, true, true, 1, true, 0 },
        { false, true, true, 2, true, 0 }, { false, true, true, 15, true, 0 }, { true, false, true, 15, true, 2 },
        { true, false, true, 11, true, 0 }, { true, true, true, 14, true, 2 }, { false, false, false, 0, true, 2 },
    };
    for (const Case& c : cases)
    {
        ScopedGraphicsCaps caps;
        caps->hasHalfFloatFiltering = c.half;
        caps->hasFloatFiltering = c.flt;
        caps->hasDepthTextureFiltering = c.depth;
        // Starts trilinear, so an expected 2 means untouched and 0 means restricted.
        GLTextureSettings settings = Settings(2, 1);
        if (c.renderTexture)
            RestrictFilterModeForRenderTextureFormat(settings, c.format);
        else
            RestrictFilterModeForFormat(settings, c.format);
        EXPECT_EQ(settings.m_FilterMode, c.expected) << (c.renderTexture ? "render texture " : "format ") << c.format;
    }
}

TEST(GLTextureSettings, OutOfRangeLimitsAreReportedAndStored)
{
    int32_t savedMin, savedMax;
    GetGlobalAnisoLimits(savedMin, savedMax);
    {
        // Opened before the call, so that the two expected assertions are captured.
        LogCapture log;
        SetGlobalAnisoLimits(0, 20);
        log.ExpectMessage("gUserMinAniso < 1", kLogTypeAssert);
        log.ExpectMessage("gUserMaxAniso > 16", kLogTypeAssert);
    }
    int32_t minimum, maximum;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 20);
    // Limits of 0 and 20 would otherwise carry over into later tests in the process.
    SetGlobalAnisoLimits(savedMin, savedMax);
}

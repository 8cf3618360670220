/*
 * Tests two start-up and frame services of the shader code. The GPU check runs through a table of
 * renderers, color spaces and versions, and the returned reason is compared word for word. The
 * time test writes the built-in time vectors for a fixed time and several frame steps, then reads
 * them back through indices looked up by name.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuRequirements.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

namespace
{
// Adds nothing to PassTest; it only gives these tests their own suite name.
class GpuRequirements : public PassTest
{
};

TEST_F(GpuRequirements, TheDeviceMustReachTheVersionItsContextLevelNeeds)
{
    const struct
    {
        const char* name;
        GfxRendererID renderer;
        int32_t colorSpace;
        bool linear;
        int32_t level, major, minor;
        // An empty reason means the device must pass. Neighbouring rows sit on both sides of a
        // limit, such as desktop 3.1, which is refused, and 3.2, which is accepted.
        std::string reason;
    } cases[] = {
        { "Metal in gamma", kGfxRendererMetal, kGammaColorSpace, false, 0, 0, 0, "" },
        { "Metal in linear without support", kGfxRendererMetal, kLinearColorSpace, false, 0, 0, 0,
            "Your GPU (Test GPU) or driver doesn't support linear rendering" },
        { "null device in linear", kGfxRendererNull, kLinearColorSpace, false, 0, 0, 0, "" },
        { "level 1 with 2.0", kGfxRendererOpenGLES20, kGammaColorSpace, false, 1, 2, 0, "" },
        { "level 1 with 1.1", kGfxRendererOpenGLES20, kGammaColorSpace, false, 1, 1, 1,
            "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.1" },
        { "level 2 with 0.0", kGfxRendererOpenGLES3x, kGammaColorSpace, false, 2, 0, 0, "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3" },
        { "level 2 with 2.1", kGfxRendererOpenGLES3x, kGammaColorSpace, false, 2, 2, 1,
            "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.1" },
        { "level 2 with 3.0", kGfxRendererOpenGLES3x, kLinearColorSpace, true, 2, 3, 0, "" },
        { "level 3 with 3.0", kGfxRendererOpenGLES3x, kGammaColorSpace, false, 3, 3, 0,
            "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0" },
        { "level 4 with 3.1", kGfxRendererOpenGLES3x, kGammaColorSpace, false, 4, 3, 1, "" },
        { "desktop with 3.1", kGfxRendererOpenGLCore, kGammaColorSpace, false, 8, 3, 1,
            "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.1" },
        { "desktop with 3.2", kGfxRendererOpenGLCore, kGammaColorSpace, false, 8, 3, 2, "" },
        { "other level", kGfxRendererOpenGLES3x, kGammaColorSpace, false, 7, 1, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The check reads the renderer from the current device and the color space from global
        // state, so both must be set before it is called. The capabilities alone do not decide the
        // result.
        UseDevice(true, c.renderer);
        ScopedActiveColorSpace space(c.colorSpace);
        GraphicsCaps caps;
        caps.rendererString = "Test GPU";
        caps.hasLinearRendering = c.linear;
        caps.gles.level = c.level;
        caps.gles.majorVersion = c.major;
        caps.gles.minorVersion = c.minor;
        EXPECT_EQ(c.reason, CheckGpuRequirements(caps).c_str());
    }
}

TEST(ShaderTimeValues, DeltaTimesAreHeldWithinTheirLimits)
{
    // The lookups fill in indices, and the ASSERTs stop the test before a failed one could be used
    // to read a vector.
    int32_t time = 0, delta = 0, sine = 0;
    ASSERT_TRUE(FindBuiltinVectorParam("_Time", &time));
    ASSERT_TRUE(FindBuiltinVectorParam("tarvo_DeltaTime", &delta));
    ASSERT_TRUE(FindBuiltinVectorParam("_SinTime", &sine));
    const struct
    {
        float delta;
        // The step is held between 0.005 and 0.2 and followed by its reciprocal. A step of 0.001
        // becomes 0.005 with 1 / 0.005 = 200, 0.5 becomes 0.2 with 5, and 0.1 is inside the limits
        // and stays.
        Vector4f expected;
    } cases[] = { { 0.001f, Vector4f(0.005f, 200.0f, 0.005f, 200.0f) }, { 0.5f, Vector4f(0.2f, 5.0f, 0.2f, 5.0f) }, { 0.1f, Vector4f(0.1f, 10.0f, 0.1f, 10.0f) } };
    for (const auto& c : cases)
    {
        BuiltinShaderParamValues values;
        // The same step is passed for both arguments, which is why the x, y pair and the z, w pair
        // expect equal values.
        WriteShaderTimeValues(values, 4.0f, c.delta, c.delta);
        const Vector4f& written = values.GetVector(delta);
        EXPECT_FLOAT_EQ(c.expected.x, written.x);
        EXPECT_FLOAT_EQ(c.expected.y, written.y);
        EXPECT_FLOAT_EQ(c.expected.z, written.z);
        EXPECT_FLOAT_EQ(c.expected.w, written.w);
        // These depend on the time alone and not on the step: 4 / 20 = 0.2, 4 * 3 = 12 and, for
        // the sine, 4 / 8 = 0.5.
        EXPECT_FLOAT_EQ(0.2f, values.GetVector(time).x);
        EXPECT_FLOAT_EQ(12.0f, values.GetVector(time).w);
        EXPECT_FLOAT_EQ(std::sin(0.5f), values.GetVector(sine).x);
    }
}
}

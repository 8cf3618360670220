// The deferred shading loop drawing real pixels on the headless OpenGL ES
// device (64 × 64, gamma space, an orthographic camera of size 1 looking
// down +z): two quads fill the G-buffer, a directional light from the
// lighting's test double lights the one whose layer it does not leave out,
// and the final pass brings the light into the camera target.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/Rendering/RenderLoops/DeferredLoopGLESTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"

namespace
{
// One directional light that leaves out layer 3.
class GLESDeferredLights : public TestLightModule
{
public:
    GLESDeferredLights()
    {
        light.info.type = kLightDirectional;
        light.color = Vector4f(0.5f, 1.0f, 0.5f, 1.0f);
        light.screenRect = Rectf(0, 0, 1, 1);
        light.cullingMask = ~(1 << 3);
        light.shadowIndex = -1;
        light.drawn = true;
        light.worldToLight.SetIdentity();
        light.localToWorld.SetIdentity();
    }
    void RefreshAllLights() override {}
    void GetDeferredLights(const CullResults&, DeferredLightsView& out) override { out = DeferredLightsView{ &light, 1, 0, false }; }
    DeferredLight light = {};
};

class DeferredLoopOnGLES : public DeferredLoopGLESTest
{
protected:
    DeferredLoopOnGLES() : DeferredLoopGLESTest(m_TestLights) {}
    GLESDeferredLights m_TestLights;
};
}

TEST_F(DeferredLoopOnGLES, TwoQuadsFillTheGBufferAndTheLightMultipliesTheAlbedoWhereItsLayerIsLit)
{
    RenderDeferred();

    // Left quad centre (16, 32), right quad centre (48, 32), background
    // (32, 60).
    struct Target
    {
        int32_t type;
        int left[3], right[3], background[3];
    };
    const Target targets[] = {
        { 10, { 204, 102, 51 }, { 51, 153, 255 }, { 0, 0, 0 } },
        { 11, { 64, 128, 191 }, { 64, 128, 191 }, { 0, 0, 0 } },
        { 12, { 128, 128, 255 }, { 128, 128, 255 }, { 0, 0, 0 } },
        // The lighting target: the light reached the left quad only.
        { 13, { 102, 102, 26 }, { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (const Target& t : targets)
    {
        SCOPED_TRACE(t.type);
        RenderTexture* texture = m_Stack.GetTemporarySlot(t.type);
        ASSERT_NE(nullptr, texture);
        const std::vector<uint8_t> pixels = ReadPixels(texture);
        ExpectPixel(pixels, 16, 32, t.left[0], t.left[1], t.left[2]);
        ExpectPixel(pixels, 48, 32, t.right[0], t.right[1], t.right[2]);
        ExpectPixel(pixels, 32, 60, t.background[0], t.background[1], t.background[2]);
    }

    // The final image: albedo × light colour where lit.
    const std::vector<uint8_t> image = ReadPixels(m_Target);
    EXPECT_TRUE(WriteTestPng(TestPngPath("DeferredShadingFinal"), image, 64, 64));
    ExpectPixel(image, 16, 32, 102, 102, 26);
    ExpectPixel(image, 48, 32, 0, 0, 0);

    // The stencil bits of the table: unlightmapped layer 0 beyond the
    // shadow distance, lightmapped layer 3 with the layer's bit 3.
    const std::vector<uint8_t> left = StencilEquals(0x80 | 0x40 | 0x20);
    ExpectPixel(left, 16, 32, 255, 255, 255);
    ExpectPixel(left, 48, 32, 0, 0, 0);
    ExpectPixel(left, 32, 60, 0, 0, 0);
    const std::vector<uint8_t> right = StencilEquals(0x80 | 0x20 | 0x08);
    ExpectPixel(right, 16, 32, 0, 0, 0);
    ExpectPixel(right, 48, 32, 255, 255, 255);
}

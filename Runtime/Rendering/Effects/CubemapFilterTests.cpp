// Cube blending and convolution on a recording device: which faces and mips
// get a quad, from which texture and level, and the status answered.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Rendering/Effects/CubeFaces.h"
#include "Runtime/Rendering/Effects/CubemapFilter.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"

namespace
{
// Runs the filters on the fixture's recording device. The materials the filters make are not in
// the base fixture's list of objects to destroy, so this class remembers its shaders and uses them
// to find those materials when a case ends.
class CubemapFilterTest : public EffectsTest
{
protected:
    // Runs before the base destructor, which clears the shader objects, so the pointers in
    // m_FilterShaders still match the shaders the materials return. The materials are destroyed
    // first and then dropped from the filters' cache, so that the next case starts without them.
    ~CubemapFilterTest() override
    {
        // The filter materials, cached by the filters, go with the case.
        dynamic_array<Object*> materials(kMemTempAlloc);
        Object::FindObjectsOfType(Material::GetStaticTypeRecord(), materials, false);
        for (Object* material : materials)
        {
            const Shader* shader = static_cast<Material*>(material)->GetShader();
            if (shader != nullptr && std::find(m_FilterShaders.begin(), m_FilterShaders.end(), shader) != m_FilterShaders.end())
                DestroySingleObject(material);
        }
        ForgetCubemapFilterMaterials();
    }
    // Kept out of the constructor so that a case can first run with the shaders missing.
    void AddFilterShaders()
    {
        for (const char* name : { "Hidden/CubeBlend", "Hidden/CubeCopy", "Hidden/CubeBlur" })
            m_FilterShaders.push_back(AddNamedShader(name));
    }
    std::vector<Shader*> m_FilterShaders;
    RenderTexture* Cube(int32_t size, bool mips = true, bool autoMips = false)
    {
        RenderTexture* cube = MakeRenderTexture(size, kTexDimCube, mips, autoMips);
        cube->Create();
        return cube;
    }
    // (target texture, mip, face, from, level, blur) of every quad.
    struct Expected
    {
        RenderTexture* target;
        int32_t mip;
        int32_t face;
        RenderTexture* from;
        float level;
        bool blur;
    };
    void ExpectQuads(const std::vector<Expected>& expected)
    {
        // A failed ASSERT leaves only this helper, which is enough to keep the loop from indexing
        // past the shorter list; the calling test goes on.
        ASSERT_EQ(expected.size(), device.faceQuads.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            const CubeRecordingDevice::FaceQuad& quad = device.faceQuads[i];
            // The device records the surface of the target but the texture id of the source, so
            // the two sides of a quad are compared by different handles.
            EXPECT_EQ(expected[i].target->GetColorSurface(), quad.target);
            EXPECT_EQ(expected[i].mip, quad.mip);
            EXPECT_EQ(expected[i].face, quad.face);
            EXPECT_EQ(expected[i].from->GetTextureID(), quad.mainTex);
            EXPECT_NEAR(expected[i].level, quad.level, 1e-3f);
            EXPECT_EQ(expected[i].blur, quad.blur);
        }
    }
};
}

TEST_F(CubemapFilterTest, AFaceQuadSamplesTheFaceDirectionsAtItsCornersAndDepthsFallPerQuad)
{
    AddFilterShaders();
    RenderTexture* a = Cube(4);
    RenderTexture* b = Cube(4);
    // Mask 0x4 is bit 2, so only face 2 is drawn. With mip 1 alone and the copy skipped, that
    // gives two quads: the blur into B and the copy back into A.
    EXPECT_EQ(kCubemapConvolveUnchanged, CubemapConvolve(a, b, 1, 0x4, 1, 1, false));
    ASSERT_EQ(2u, device.faceQuads.size());
    const CubeRecordingDevice::FaceQuad& quad = device.faceQuads[0];
    // Drawn corners (0, 0), (0, 1), (1, 1), (1, 0).
    const int32_t tableCorner[4] = { 0, 3, 2, 1 };
    const float x[4] = { 0, 0, 1, 1 };
    const float y[4] = { 0, 1, 1, 0 };
    for (int c = 0; c < 4; ++c)
    {
        // The table runs around the face the other way from the drawn corners: drawn corner 1 at
        // (0, 1) takes table corner 3, and drawn corner 3 at (1, 0) takes table corner 1.
        const Vector3f& direction = GetCubeFaceCornerDirection(2, tableCorner[c]);
        EXPECT_EQ(direction.x, quad.u[c]);
        EXPECT_EQ(direction.y, quad.v[c]);
        EXPECT_EQ(direction.z, quad.w[c]);
        EXPECT_EQ(x[c], quad.x[c]);
        EXPECT_EQ(y[c], quad.y[c]);
        // Steps of 1/65536 are powers of two that a float holds exactly near 1, so the depths can
        // be compared without a tolerance.
        EXPECT_EQ(1.0f - 1.0f / 65536.0f, quad.z[c]);
    }
    EXPECT_EQ(1.0f - 2.0f / 65536.0f, device.faceQuads[1].z[0]);
}

TEST_F(CubemapFilterTest, ConvolutionBlursMipsBetweenTheTwoCubesAndCopiesThemBack)
{
    AddFilterShaders();
    struct Case
    {
        const char* name;
        int32_t size;
        uint32_t options;
        int32_t first;
        int32_t last;
        CubemapConvolveStatus status;
        // Quads of face 0 only (mask 1).
        std::vector<Expected> (*expected)(RenderTexture* a, RenderTexture* b);
    };
    // The expected quads come from functions because the cubes they name are made only inside the
    // loop, anew for each case.
    const Case cases[] = {
        { "1x1 cube", 1, 0, 1, -1, kCubemapConvolveUnchanged, [](RenderTexture*, RenderTexture*) { return std::vector<Expected>{}; } },
        { "mip 1 only", 8, 1, 1, 1, kCubemapConvolveUnchanged,
            [](RenderTexture* a, RenderTexture* b) { return std::vector<Expected>{ { b, 1, 0, a, 0, true }, { a, 1, 0, b, 1, false } }; } },
        { "mips 2..3, the copy of mip 1 kept", 8, 0, 2, 3, kCubemapConvolveUnchanged,
            [](RenderTexture* a, RenderTexture* b) {
                // Mip 2 is blurred from B, so A's mip 1 has to be copied there first. Mip 2 then
                // lands in A and mip 3 in B, and the closing copy brings mip 3 back so that A
                // holds both.
                return std::vector<Expected>{ { b, 1, 0, a, 1, false }, { a, 2, 0, b, 1, true }, { b, 3, 0, a, 2, true }, { a, 3, 0, b, 3, false } };
            } },
        { "mips 2..3, options bit 0 skips the copy", 8, 1, 2, 3, kCubemapConvolveUnchanged,
            [](RenderTexture* a, RenderTexture* b) {
                // Without the first copy the blur of mip 2 still reads B's mip 1, so the caller
                // must have left valid content there.
                return std::vector<Expected>{ { a, 2, 0, b, 1, true }, { b, 3, 0, a, 2, true }, { a, 3, 0, b, 3, false } };
            } },
        { "the whole chain of a 4-texel cube", 4, 1, 1, -1, kCubemapConvolveUnchanged,
            [](RenderTexture* a, RenderTexture* b) {
                // Last mip -1 means mip 2 here, the 1x1 one. Even mips are blurred straight into
                // A, so only mip 1 needs copying back.
                return std::vector<Expected>{ { b, 1, 0, a, 0, true }, { a, 2, 0, b, 1, true }, { a, 1, 0, b, 1, false } };
            } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.faceQuads.clear();
        RenderTexture* a = Cube(c.size, c.size > 1);
        RenderTexture* b = Cube(c.size, c.size > 1);
        // Mask 1 lacks face 5, so the status stays unchanged even in the cases that reach the 1x1
        // mip.
        EXPECT_EQ(c.status, CubemapConvolve(a, b, c.options, 1, c.first, c.last, false));
        ExpectQuads(c.expected(a, b));
    }
}

TEST_F(CubemapFilterTest, TheLastOneTexelMipAnswersTrilinearOnlyWhenTheMaskHasFaceFive)
{
    AddFilterShaders();
    // 0x3F holds all six faces and 0x1F faces 0 to 4. A 2-texel cube has mips 0 and 1, so the one
    // blurred mip is already the 1x1 mip.
    for (uint32_t mask : { 0x3Fu, 0x1Fu })
    {
        RenderTexture* a = Cube(2);
        RenderTexture* b = Cube(2);
        const CubemapConvolveStatus status = CubemapConvolve(a, b, 1, mask, 1, -1, false);
        EXPECT_EQ(mask == 0x3F ? kCubemapConvolveTrilinear : kCubemapConvolveUnchanged, status) << mask;
        EXPECT_EQ(mask == 0x3F ? 2 : 0, a->GetFilterMode()) << mask;
    }
}

TEST_F(CubemapFilterTest, AFullConvolutionRebuildsTheMipsOfAWithWideningLevels)
{
    AddFilterShaders();
    struct Case
    {
        int32_t size;
        int32_t mip;
        float level;
    };
    // The sampled level is not the mip number: the 1x1 mip reads level 7 both as mip 6 of 64
    // texels and as mip 3 of 8. The -1 is a value the filter set, since a sheet without _Level is
    // recorded as -100.
    const Case cases[] = { { 64, 1, 1.063f }, { 64, 2, 2.984f }, { 64, 6, 7.0f }, { 8, 1, -1.0f }, { 8, 3, 7.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size * 100 + c.mip);
        device.faceQuads.clear();
        RenderTexture* a = Cube(c.size);
        RenderTexture* b = Cube(c.size);
        EXPECT_EQ(kCubemapConvolveTrilinear, CubemapConvolve(a, b, 1, 63, 1, -1, true));
        EXPECT_EQ(2, b->GetFilterMode());
        // The last quads of mip `mip` drawn into A come from B.
        const CubeRecordingDevice::FaceQuad* found = nullptr;
        // There is no break, so the last match wins. The copy back of an odd mip also goes from B
        // to A without blur, at level 1 for mip 1, and must not be taken for the later rebuild.
        for (const CubeRecordingDevice::FaceQuad& quad : device.faceQuads)
            if (quad.target == a->GetColorSurface() && quad.mip == c.mip && quad.mainTex == b->GetTextureID() && !quad.blur)
                found = &quad;
        ASSERT_NE(nullptr, found);
        EXPECT_NEAR(c.level, found->level, 2e-3f);
    }
}

TEST_F(CubemapFilterTest, MissingShadersOrTexturesFailWithoutDrawing)
{
    RenderTexture* a = Cube(8);
    RenderTexture* b = Cube(8);
    EXPECT_EQ(kCubemapConvolveFailed, CubemapConvolve(a, b, 1, 63, 1, -1, true));
    EXPECT_EQ(0, CubemapBlend(a, b, a, 0.5f));
    // With the shaders present, the next two failures can come only from the null textures.
    AddFilterShaders();
    EXPECT_EQ(kCubemapConvolveFailed, CubemapConvolve(nullptr, b, 1, 63, 1, -1, true));
    EXPECT_EQ(kCubemapConvolveFailed, CubemapConvolve(a, nullptr, 1, 63, 1, -1, true));
    EXPECT_TRUE(device.faceQuads.empty());
    // The shaders are looked up again once they exist.
    EXPECT_NE(kCubemapConvolveFailed, CubemapConvolve(a, b, 1, 63, 1, -1, true));
}

TEST_F(CubemapFilterTest, ABlendDrawsEveryMipOrOnlyTheFirstWithAutomaticMips)
{
    AddFilterShaders();
    struct Case
    {
        bool mips;
        bool autoMips;
        size_t quads;
    };
    // A 4-texel cube has mips 0, 1 and 2.
    const Case cases[] = { { true, false, 18 }, { true, true, 6 }, { false, false, 6 } };
    for (const Case& c : cases)
    {
        device.faceQuads.clear();
        RenderTexture* a = Cube(4);
        RenderTexture* b = Cube(4);
        RenderTexture* destination = Cube(4, c.mips, c.autoMips);
        // A blend of 2 lies outside 0..1 and must still succeed; the mixed value itself is not
        // checked here.
        EXPECT_EQ(1, CubemapBlend(a, b, destination, 2.0f));
        ASSERT_EQ(c.quads, device.faceQuads.size());
        for (size_t i = 0; i < c.quads; ++i)
        {
            // All six faces of a mip are drawn before the next mip: quad 13 is mip 2, face 1, read
            // from level 2.
            EXPECT_EQ(int32_t(i / 6), device.faceQuads[i].mip);
            EXPECT_EQ(int32_t(i % 6), device.faceQuads[i].face);
            EXPECT_EQ(float(i / 6), device.faceQuads[i].level);
        }
    }
}

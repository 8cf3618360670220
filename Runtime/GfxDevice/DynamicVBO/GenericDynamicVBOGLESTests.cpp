// Chunks of the dynamic vertex buffer drawn on the OpenGL ES device (level
// 2, headless) with a fixture material, one quadrant of the target each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicVBO/GenericDynamicVBO.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const float kChunkColour[4] = { 1.0f, 0.4f, 0.2f, 1.0f };

// The four corners of the quadrant whose lower left is (left, bottom), in
// clip space, anticlockwise from the lower left.
std::vector<float> QuadrantCorners(float left, float bottom)
{
    return { left, bottom, 0.0f, left + 1.0f, bottom, 0.0f, left + 1.0f, bottom + 1.0f, 0.0f, left, bottom + 1.0f, 0.0f };
}

bool IsChunkColour(const std::vector<uint8_t>& pixels, int x, int y)
{
    for (int c = 0; c < 4; ++c)
    {
        if (pixels[size_t((y * 64 + x) * 4 + c)] != uint8_t(kChunkColour[c] * 255.0f + 0.5f))
            return false;
    }
    return true;
}

class DynamicVBOOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        SerializedShader form;
        BuildOnePassShaderForm(form, "Fixture/ChunkSolid", "P", 4, kNoProgramBlobIndex, kChunkColour);
        Shader* shader = objects.Load(form);
        ASSERT_TRUE(shader->IsSupported());
        m_Material = Material::CreateMaterial(shader, 0);
        VertexChannelLayout layout;
        std::memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
        m_Declaration = device->GetVertexDeclaration(layout);
    }
    void TearDown() override
    {
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        ShaderDrawingGLESTest::TearDown();
    }

    // One chunk of the quadrant's corners (and indices), drawn whole or
    // through sub-ranges.
    void DrawQuadrant(DynamicVBO& vbo, float left, float bottom, GfxPrimitiveType primitive, const std::vector<uint16_t>& indices,
        const std::vector<DynamicVBOSubRange>& subRanges = {})
    {
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        const uint32_t channels = uint32_t(m_Material->SetPass(0, context));
        const std::vector<float> corners = QuadrantCorners(left, bottom);
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(vbo.GetChunk(12, 4, uint32_t(indices.size()), primitive, &handle));
        std::memcpy(handle.vertexPointer, corners.data(), corners.size() * sizeof(float));
        if (!indices.empty())
            std::memcpy(handle.indexPointer, indices.data(), indices.size() * 2);
        vbo.ReleaseChunk(handle, 4, uint32_t(indices.size()));
        vbo.DrawChunk(handle, channels, 1, m_Declaration, subRanges.data(), int32_t(subRanges.size()));
    }

    Material* m_Material = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
};
}

TEST_F(DynamicVBOOnGLES, ChunksOfEveryKindDrawTheirQuadrantsAndTheNextFrameReusesTheBuffers)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const std::vector<uint16_t> twoTriangles = { 0, 1, 2, 0, 2, 3 };
    const std::vector<DynamicVBOSubRange> lowerTriangle = { { 12, 0, 4, 0, 3 } };
    const std::vector<DynamicVBOSubRange> bothTriangles = { { 12, 0, 4, 0, 3 }, { 12, 0, 4, 6, 3 } };

    // The device's own instance (one buffer per chunk) and one over shared
    // buffers.
    GenericDynamicVBO shared(*device, GenericDynamicVBO::kSharedBuffers, 0x1000, 0x100);
    GenericDynamicVBO* deviceOwn = dynamic_cast<GenericDynamicVBO*>(&GetDynamicVBO(*device));
    ASSERT_NE(nullptr, deviceOwn);
    EXPECT_EQ(GenericDynamicVBO::kBufferPerChunk, deviceOwn->GetBufferMode());
    for (GenericDynamicVBO* vbo : { deviceOwn, &shared })
    {
        SCOPED_TRACE(vbo->GetBufferMode());
        vbo->AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        QuadTargetGLES target(*device);
        DrawQuadrant(*vbo, -1.0f, -1.0f, kPrimitiveTriangles, twoTriangles);
        DrawQuadrant(*vbo, 0.0f, -1.0f, kPrimitiveTriangleStrip, {});
        DrawQuadrant(*vbo, -1.0f, 0.0f, kPrimitiveQuads, {});
        DrawQuadrant(*vbo, 0.0f, 0.0f, kPrimitiveTriangles, twoTriangles, lowerTriangle);
        std::vector<uint8_t> pixels = target.Pixels();
        // Bottom left and top left whole (triangles, quads made triangles).
        EXPECT_TRUE(IsChunkColour(pixels, 4, 4));
        EXPECT_TRUE(IsChunkColour(pixels, 28, 28));
        EXPECT_TRUE(IsChunkColour(pixels, 4, 60));
        EXPECT_TRUE(IsChunkColour(pixels, 28, 36));
        // The strip takes the corners in quad order: its two triangles leave
        // a wedge at the quadrant's left edge.
        EXPECT_TRUE(IsChunkColour(pixels, 40, 4));
        EXPECT_TRUE(IsChunkColour(pixels, 60, 28));
        EXPECT_FALSE(IsChunkColour(pixels, 35, 16));
        // One sub-range: the lower triangle of the top right only.
        EXPECT_TRUE(IsChunkColour(pixels, 60, 36));
        EXPECT_FALSE(IsChunkColour(pixels, 36, 60));

        const std::vector<GfxBuffer*> vertexBuffers(vbo->GetVertexBuffers().begin(), vbo->GetVertexBuffers().end());
        const std::vector<GfxBuffer*> indexBuffers(vbo->GetIndexBuffers().begin(), vbo->GetIndexBuffers().end());
        if (vbo == deviceOwn)
            EndDynamicVBOFrame(*device);
        else
            vbo->AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        DrawQuadrant(*vbo, -1.0f, -1.0f, kPrimitiveTriangles, twoTriangles);
        DrawQuadrant(*vbo, 0.0f, -1.0f, kPrimitiveTriangleStrip, {});
        DrawQuadrant(*vbo, -1.0f, 0.0f, kPrimitiveQuads, {});
        DrawQuadrant(*vbo, 0.0f, 0.0f, kPrimitiveTriangles, twoTriangles, bothTriangles);
        pixels = target.Pixels();
        EXPECT_TRUE(IsChunkColour(pixels, 4, 4));
        EXPECT_TRUE(IsChunkColour(pixels, 4, 60));
        EXPECT_TRUE(IsChunkColour(pixels, 40, 4));
        EXPECT_TRUE(IsChunkColour(pixels, 60, 36));
        EXPECT_TRUE(IsChunkColour(pixels, 36, 60));

        // Shared buffers are all kept; one buffer per chunk starts again
        // after the first, so one buffer of each kind is added.
        const size_t added = vbo == deviceOwn ? 1 : 0;
        ASSERT_EQ(vertexBuffers.size() + added, vbo->GetVertexBuffers().size());
        ASSERT_EQ(indexBuffers.size() + added, vbo->GetIndexBuffers().size());
        EXPECT_EQ(vertexBuffers, std::vector<GfxBuffer*>(vbo->GetVertexBuffers().begin(), vbo->GetVertexBuffers().begin() + vertexBuffers.size()));
        EXPECT_EQ(indexBuffers, std::vector<GfxBuffer*>(vbo->GetIndexBuffers().begin(), vbo->GetIndexBuffers().begin() + indexBuffers.size()));
    }
}

// Immediate mode writes into the device's own chunks: a strip of 1000
// vertices is cut into chunks of 768 and 234. Its only visible triangles,
// covering the lower half, are the two made of vertices 766 to 769 (the rest
// are degenerate): they are drawn only because the strip carries 766 and 767
// into the second chunk.
TEST_F(DynamicVBOOnGLES, AnImmediateStripAcrossTwoChunksCoversItsBandWithoutAGap)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    QuadTargetGLES target(*device);
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());
    m_Material->SetPass(0, context);
    device->ImmediateBegin(kPrimitiveTriangleStrip, 0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i)
    {
        const int corner = std::min(std::max(i - 766, 0), 3);
        device->ImmediateVertex((corner % 2) == 0 ? -1.0f : 1.0f, corner < 2 ? -1.0f : 0.0f, 0.0f);
    }
    device->ImmediateEnd();
    const std::vector<uint8_t> pixels = target.Pixels();
    int missing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            missing += IsChunkColour(pixels, x, y) ? 0 : 1;
    EXPECT_EQ(0, missing);
    EXPECT_FALSE(IsChunkColour(pixels, 10, 40));
}

// A canvas batch drawn on the OpenGL ES device (level 2, headless, gamma
// space): a red and a blue quad entry, each with its own colour sheet,
// prepared into a node and drawn through the node's callback.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Green, which neither half expects, so a pixel that kept this colour counts as wrong.
const float kCanvasShaderColour[4] = { 0.0f, 1.0f, 0.0f, 1.0f };

class CanvasBatchOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        CreateCanvasBatchRendererPool();
    }
    void TearDown() override
    {
        // Renderers go before the pool and the material they use, and the base class is torn down
        // last.
        GetRendererScene().GetIntermediateRenderers().Clear(0);
        DestroyCanvasBatchRendererPool();
        // Still null when a test stopped before creating its material.
        if (m_Material != nullptr)
            DestroySingleObject(m_Material);
        ShaderDrawingGLESTest::TearDown();
    }

    // The returned sheet carries one reference that the caller must release. The hash is computed
    // after the colour is set, so that it covers the final value.
    ShaderPropertySheet* ColourSheet(float r, float g, float b)
    {
        ShaderPropertySheet* sheet = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
        sheet->SetVector(Varnith::MakeFastPropertyName("_Color"), Vector4f(r, g, b, 1.0f));
        sheet->ComputeHash();
        return sheet;
    }

    Material* m_Material = nullptr;
};

// Allows one step of rounding in an 8-bit channel: 254 passes for 255, 253 does not.
bool WithinOne(uint8_t actual, uint8_t expected)
{
    return std::abs(int(actual) - int(expected)) <= 1;
}
}

TEST_F(CanvasBatchOnGLES, ARedAndABlueEntryDrawTheirOwnHalves)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader form;
    BuildOnePassShaderForm(form, "Fixture/CanvasSolid", "P", 4, kNoProgramBlobIndex, kCanvasShaderColour);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    m_Material = Material::CreateMaterial(shader, 0);

    // Left half, then right half, in clip space.
    static const float kQuads[] = { -1.0f, -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 1.0f };
    // Two triangles for each quad: vertices 0 to 3 are the left half, 4 to 7 the right. The right
    // quad starts at the seventh index.
    static const uint16_t kIndices[] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 };
    // Each vertex is two 4-byte floats, hence the stride of 8 here and in the setup below.
    const GfxBufferDesc vertexDesc{ sizeof(kQuads), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 };
    const GfxBufferDesc indexDesc{ sizeof(kIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
    SharedGfxBuffer* vertices = NewWithLabel<SharedGfxBuffer>(kMemGeometry, device->CreateBuffer(vertexDesc, kQuads, 0));
    SharedGfxBuffer* indices = NewWithLabel<SharedGfxBuffer>(kMemGeometry, device->CreateBuffer(indexDesc, kIndices, 0));
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
    const Matrix4x4f world = Matrix4x4f::identity;
    const AABB local(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f));
    const CanvasBatchRendererSetup setup = { vertices, device->GetVertexDeclaration(layout), 8u, indices, &world, 1, &local, PPtr<Material>(m_Material), 5, 0u, false };
    // Without a canvas the renderer is linked to no user list, and without a camera it joins the
    // scene's list, which is cleared further down.
    CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(nullptr, setup, nullptr);
    ASSERT_NE(nullptr, renderer);
    ShaderPropertySheet* red = ColourSheet(1.0f, 0.0f, 0.0f);
    ShaderPropertySheet* blue = ColourSheet(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(*renderer, DrawBuffersRange{ kPrimitiveTriangles, 0, 6, 0, 0, 8, 1 }, red));
    // Six 2-byte indices come before the right quad, so its range starts at byte 12.
    ASSERT_TRUE(CanvasBatchIntermediateRenderer::AddDrawEntry(*renderer, DrawBuffersRange{ kPrimitiveTriangles, 12, 6, 0, 0, 8, 1 }, blue));
    // The entries and the renderer hold references of their own, so from here they alone keep the
    // sheets and buffers alive.
    red->Release(kMemShader);
    blue->Release(kMemShader);
    vertices->Release();
    indices->Release();

    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    // AppendRenderNode writes into an existing slot, so the node must be in the array first.
    queue.GetNodeArrayInternal().push_back(RenderNode{});
    ASSERT_EQ(0, renderer->AppendRenderNode(queue.GetNodes(), RenderNodePrepareRecord{ renderer, 0.0f, 0, &cursor }));
    // The renderer goes before the draw: the node's record holds what it draws.
    GetRendererScene().GetIntermediateRenderers().Clear(0);

    QuadTargetGLES target(*device);
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());
    // Setting the pass selects the shader state for the draw and yields the channel mask that the
    // callback hands to the device.
    const uint32_t channels = static_cast<uint32_t>(m_Material->SetPass(0, context));
    const RenderNode& node = queue.GetNodes()[0];
    node.drawCallback(queue, 0, channels, 0);
    const std::vector<uint8_t> pixels = target.Pixels();
    // Drops the last references to the buffers and sheets, so it has to follow the draw.
    queue.Cleanup();

    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* pixel = &pixels[(y * 64 + x) * 4];
            // Clip-space x = 0 falls between columns 31 and 32 of the 64-pixel target. Both quads
            // span the full height, so the row does not matter.
            const bool left = x < 32;
            // Adds 0 when all four channels match and 1 otherwise, which gives one failure with a
            // pixel count rather than thousands of messages.
            wrong += WithinOne(pixel[0], left ? 255 : 0) && WithinOne(pixel[1], 0) && WithinOne(pixel[2], left ? 0 : 255) && WithinOne(pixel[3], 255) ? 0 : 1;
        }
    EXPECT_EQ(0, wrong);
}

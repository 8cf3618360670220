// A tight sprite's device buffers drawn on the OpenGL ES device (headless)
// cover every opaque pixel of its texture.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteTestSupport.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Keeps the objects a test creates in members, so that TearDown can destroy them even when a
// failed ASSERT leaves the test early.
class SpriteOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // The sprite and the material were given the texture, so they go first. A member is still
        // null when the test stopped before creating it.
        for (Object* object : { static_cast<Object*>(m_Sprite), static_cast<Object*>(m_Material), static_cast<Object*>(m_Texture) })
            if (object != nullptr)
                DestroySingleObject(object);
        ShaderDrawingGLESTest::TearDown();
    }

    Sprite* m_Sprite = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
};

// Builds a tight sprite from a disc image, draws its device buffers with a pass that samples the
// texture, and compares the target with the image pixel by pixel. A mesh that cuts into the disc
// shows up as opaque pixels that were not drawn.
TEST_F(SpriteOnGLES, ATightDiscDrawsEveryOpaquePixel)
{
    // In gamma space the texel bytes should reach the target unconverted, which the exact
    // comparison below relies on.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    // The disc is off centre, around (30, 34) with radius 22, so mirrored or swapped axes would
    // also miss pixels.
    const TarvoSpriteImage disc = MakeTarvoSpriteImage(64, 64, [](float x, float y) { return (x - 30) * (x - 30) + (y - 34) * (y - 34) <= 22 * 22; });
    m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Texture->Reset();
    ASSERT_TRUE(m_Texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 1, nullptr));
    std::memcpy(m_Texture->GetSharedTextureData()->GetPixels(), disc.pixels.data(), 64 * 64 * 4);
    m_Texture->Apply(false, false);

    // 32 pixels per unit around the centre: the sprite spans clip space,
    // where the fixture pass samples the texel under each pixel.
    m_Sprite = Sprite::CreateFromTexture(m_Texture, Rectf(0, 0, 64, 64), Vector2f(0.5f, 0.5f), 32.0f, 1, kSpriteMeshTypeTight, Vector4f());
    ASSERT_NE(nullptr, m_Sprite);
    // With the full texture rectangle the mesh could cover every pixel trivially, and the test
    // would prove nothing about tight outlines.
    ASSERT_NE(Rectf(0, 0, 64, 64), m_Sprite->GetTextureRect());
    m_Sprite->PrepareRenderData();
    ASSERT_TRUE(m_Sprite->IsRenderDataReady());

    SerializedShader form;
    BuildMainTexShaderForm(form, "Fixture/MainTex");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    m_Material = Material::CreateMaterial(shader, 0);
    m_Material->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), m_Texture);
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());

    QuadTargetGLES target(*device);
    // The channels returned for the pass choose the vertex declaration and go into the draw call
    // too; the two must agree.
    const uint32_t channels = static_cast<uint32_t>(m_Material->SetPass(0, context));
    const SharedMeshRenderingData& buffers = *m_Sprite->GetRenderData().GetRenderingData();
    const SubMesh& subMesh = m_Sprite->GetRenderData().GetSharedMeshData()->m_SubMeshes[0];
    ASSERT_NE(nullptr, buffers.m_IndexBuffer);
    ASSERT_NE(nullptr, buffers.m_VertexFormat);
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, subMesh.indexCount, 0, 0, subMesh.vertexCount, 1 };
    device->DrawIndexedStreams(buffers.m_IndexBuffer, buffers.m_VertexStreams, 1, &range, 1, buffers.m_VertexFormat->GetVertexDeclaration(channels), channels);
    const std::vector<uint8_t> pixels = target.Pixels();

    int missed = 0, opaque = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            // A tight outline may also cover transparent pixels, so only opaque ones are checked.
            if (!disc.IsOpaque(x, y))
                continue;
            ++opaque;
            const ColorRGBA32& source = disc.pixels[size_t(y) * 64 + x];
            const uint8_t* drawn = &pixels[(size_t(y) * 64 + x) * 4];
            missed += drawn[0] == source.r && drawn[1] == source.g && drawn[2] == source.b && drawn[3] == source.a ? 0 : 1;
        }
    EXPECT_EQ(0, missed);
    // The disc's area is about 1520 pixels (pi times 22 squared). The bound keeps an empty image
    // from passing with nothing missed.
    EXPECT_LT(1000, opaque);
}
}

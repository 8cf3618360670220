// Sprite renderers' nodes drawn by the forward loop on the OpenGL ES device
// (headless, gamma space, 64 x 64, view and projection identity): tint and
// flips reach the pixels, on the node's own draw and in a dynamic batch;
// a sprite swapped by animation is what the next frame draws; twelve sprites
// drawn instanced, or under the instanced material without a batched draw,
// give the pixels of drawing them one by one.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Sprites/SpriteNodeTestSupport.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
class SpriteRenderersOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        m_Target = std::make_unique<ColourDepthTargetGLES>(*device);
        // An 8 x 8 texture whose left half is white, its right half black.
        m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Texture->Reset();
        ASSERT_TRUE(m_Texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        uint8_t* pixels = m_Texture->GetSharedTextureData()->GetPixels();
        for (int32_t i = 0; i < 64; ++i)
            std::memset(pixels + i * 4, i % 8 < 4 ? 255 : 0, 3), pixels[i * 4 + 3] = 255;
        m_Texture->Apply(false, false);
        // One unit square around its centre: a quarter of the target.
        m_Sprite = Sprite::CreateFromTexture(m_Texture, Rectf(0, 0, 8, 8), Vector2f(0.5f, 0.5f), 8.0f, 0, kSpriteMeshTypeFullRect, Vector4f());
        SerializedShader form;
        BuildSpriteShaderForm(form, "Fixture/Sprite");
        m_Material = Material::CreateMaterial(objects.Load(form), 0);
    }
    void TearDown() override
    {
        m_Scene.reset();
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        for (auto it = m_Extra.rbegin(); it != m_Extra.rend(); ++it)
            DestroySingleObject(*it);
        for (Object* object : { static_cast<Object*>(m_Sprite), static_cast<Object*>(m_Material), static_cast<Object*>(m_Texture) })
            if (object != nullptr)
                DestroySingleObject(object);
        m_Target.reset();
        ShaderDrawingGLESTest::TearDown();
    }

    // A sprite renderer at (x, y) whose node goes into the scene through the
    // single-renderer path.
    SpriteRenderer& AddSprite(float x, float y, const ColorRGBAf& tint, bool flipX)
    {
        GameObject* gameObject = CreateGameObject("tarvo_gles_sprite", { "Transform", "SpriteRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(m_Material, 0);
        renderer.SetSprite(m_Sprite);
        renderer.SetColor(tint);
        renderer.SetFlipX(flipX);
        gameObject->FindTransform()->SetPosition(Vector3f(x, y, 0.0f));
        QueueNode(renderer);
        return renderer;
    }

    // The renderer's transform data, render data and node brought up to
    // date; the node appended to the scene's queue.
    void QueueNode(SpriteRenderer& renderer)
    {
        const int32_t next = m_Scene->scene->nodeQueue.GetNodeCount();
        EXPECT_EQ(next, QueueSpriteRendererNode(*m_Scene, renderer));
    }

    // A unit sprite over an 8 x 8 texture of one opaque colour, destroyed
    // with the fixture.
    Sprite* MakeSolidSprite(uint8_t r, uint8_t g, uint8_t b)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        m_Extra.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        uint8_t* pixels = texture->GetSharedTextureData()->GetPixels();
        for (int32_t i = 0; i < 64; ++i)
            pixels[i * 4] = r, pixels[i * 4 + 1] = g, pixels[i * 4 + 2] = b, pixels[i * 4 + 3] = 255;
        texture->Apply(false, false);
        Sprite* sprite = Sprite::CreateFromTexture(texture, Rectf(0, 0, 8, 8), Vector2f(0.5f, 0.5f), 8.0f, 0, kSpriteMeshTypeFullRect, Vector4f());
        m_Extra.push_back(sprite);
        return sprite;
    }

    std::vector<uint8_t> Render(bool dynamicBatching)
    {
        const int32_t viewport[4] = { 0, 0, 64, 64 };
        SetupCameraSortData(*m_Scene->context, Matrix4x4f::identity, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        BuildRenderObjectLists(*m_Scene->context, ReplacementShaderRecord{ nullptr, 0 });
        device->GetFrameStats().ResetCounters();
        device->GetFrameStats().BeginCollecting();
        DoForwardShaderRenderLoop(*m_Scene->context, m_Scene->context->opaqueObjects, true, !dynamicBatching, false, 0);
        device->GetFrameStats().EndCollecting();
        return m_Target->Pixels();
    }

    std::unique_ptr<RenderLoopTestScene> m_Scene = std::make_unique<RenderLoopTestScene>();
    std::vector<int32_t> m_GameObjects;
    // Sprites and textures of single cases, sprites after their textures.
    std::vector<Object*> m_Extra;
    Texture2D* m_Texture = nullptr;
    Sprite* m_Sprite = nullptr;
    Material* m_Material = nullptr;
    std::unique_ptr<ColourDepthTargetGLES> m_Target;
};

// Instanced variants enabled through the material's stored form (the flag
// is only ever read): it sits after m_LightmapFlags, before m_DoubleSidedGI,
// two bytes of alignment and m_CustomRenderQueue, whose value marks it.
void TarvoEnableInstancingVariants(Material& material)
{
    const int32_t queue = material.GetCustomRenderQueue();
    material.SetCustomRenderQueue(0x5A6B7C0D);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBuffer(material, bytes, 0);
    const uint8_t marker[4] = { 0x0D, 0x7C, 0x6B, 0x5A };
    const uint8_t* found = std::search(bytes.begin(), bytes.end(), marker, marker + 4);
    ASSERT_TRUE(found != bytes.end() && found - bytes.begin() >= 8);
    bytes[size_t(found - bytes.begin()) - 4] = 1;
    ReadObjectFromBuffer(material, bytes, 0);
    material.SetCustomRenderQueue(queue);
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(material.GetEnableInstancingVariants());
}

// The pixel's colour as r g b.
std::vector<int> TarvoPixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
    return { p[0], p[1], p[2] };
}
}

TEST_F(SpriteRenderersOnGLES, TintAndFlipsReachThePixelsAloneAndBatched)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    build->enableDynamicBatching = true;
    ASSERT_NE(nullptr, m_Sprite);
    ASSERT_TRUE(m_Material->GetShader()->IsSupported());
    // Upper left: red, its white half on the left. Upper right: blue and
    // flipped, its white half on the right.
    AddSprite(-0.5f, 0.5f, ColorRGBAf(1, 0, 0, 1), false);
    AddSprite(0.5f, 0.5f, ColorRGBAf(0, 0, 1, 1), true);
    struct Case
    {
        const char* name;
        bool dynamicBatching;
        int32_t drawCalls;
    };
    const Case cases[] = { { "each node its own draw", false, 2 }, { "one dynamic batch", true, 1 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        const std::vector<uint8_t> pixels = Render(c.dynamicBatching);
        EXPECT_EQ(c.drawCalls, device->GetFrameStats().counters.drawCalls);
        EXPECT_EQ((std::vector<int>{ 255, 0, 0 }), TarvoPixelAt(pixels, 8, 48));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), TarvoPixelAt(pixels, 24, 48));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), TarvoPixelAt(pixels, 40, 48));
        EXPECT_EQ((std::vector<int>{ 0, 0, 255 }), TarvoPixelAt(pixels, 56, 48));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), TarvoPixelAt(pixels, 8, 16));
        EXPECT_TRUE(WriteTestPng(TestPngPath("tarvo_sprite_renderers"), pixels, 64, 64));
    }
}

TEST_F(SpriteRenderersOnGLES, ASpriteSwappedByAnimationIsDrawnInTheNextFrame)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    Sprite* red = MakeSolidSprite(255, 0, 0);
    Sprite* blue = MakeSolidSprite(0, 0, 255);
    ASSERT_TRUE(red != nullptr && blue != nullptr);
    SpriteRenderer& renderer = AddSprite(0.0f, 0.0f, ColorRGBAf(1, 1, 1, 1), false);
    SpriteRendererAnimationBinding binding;
    const BoundCurve curve = { &renderer, 0 };
    struct Frame
    {
        const char* name;
        const Sprite* sprite;
        std::vector<int> centre;
    };
    const Frame frames[] = { { "red", red, { 255, 0, 0 } }, { "blue", blue, { 0, 0, 255 } } };
    for (const Frame& frame : frames)
    {
        SCOPED_TRACE(frame.name);
        binding.SetPPtrValue(curve, frame.sprite->GetInstanceID());
        EXPECT_EQ(frame.sprite->GetInstanceID(), binding.GetPPtrValue(curve));
        m_Scene->scene->nodeQueue.GetNodeArrayInternal().clear();
        QueueNode(renderer);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        const std::vector<uint8_t> pixels = Render(false);
        EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
        EXPECT_EQ(frame.centre, TarvoPixelAt(pixels, 32, 32));
        EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), TarvoPixelAt(pixels, 4, 4));
    }
}

TEST_F(SpriteRenderersOnGLES, TwelveSpritesDrawnInstancedGiveThePixelsOfDrawingOneByOne)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    ASSERT_TRUE(GetGraphicsCaps().hasInstancing);
    // An 8 x 8 texture of four quadrants, so that both flips show: white
    // lower left, 50 % grey lower right, 25 % grey upper left, black upper
    // right. A sprite of it is a quarter unit square (8 pixels).
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    m_Extra.push_back(texture);
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
    uint8_t* texels = texture->GetSharedTextureData()->GetPixels();
    for (int32_t i = 0; i < 64; ++i)
    {
        const int32_t x = i % 8, y = i / 8;
        const uint8_t value = y < 4 ? (x < 4 ? 255 : 128) : (x < 4 ? 64 : 0);
        std::memset(texels + i * 4, value, 3), texels[i * 4 + 3] = 255;
    }
    texture->Apply(false, false);
    Sprite* sprite = Sprite::CreateFromTexture(texture, Rectf(0, 0, 8, 8), Vector2f(0.5f, 0.5f), 32.0f, 0, kSpriteMeshTypeFullRect, Vector4f());
    ASSERT_NE(nullptr, sprite);
    m_Extra.push_back(sprite);
    SerializedShader form;
    BuildInstancedSpriteShaderForm(form, "Fixture/InstancedSprite");
    Material* plain = Material::CreateMaterial(objects.Load(form), 0);
    Material* instanced = Material::CreateMaterial(objects.Load(form), 0);
    m_Extra.push_back(plain);
    m_Extra.push_back(instanced);
    TarvoEnableInstancingVariants(*instanced);

    // Four columns by three rows, each sprite its own colour and flips.
    std::vector<SpriteRenderer*> renderers;
    for (int32_t i = 0; i < 12; ++i)
    {
        const ColorRGBAf tint(float(20 * i + 35) / 255.0f, float(250 - 20 * i) / 255.0f, i % 2 == 0 ? 0.25f : 0.75f, 1.0f);
        SpriteRenderer& renderer = AddSprite(-0.75f + 0.5f * float(i % 4), -0.5f + 0.5f * float(i / 4), tint, i % 2 == 1);
        renderer.SetFlipY(i % 3 == 0);
        renderers.push_back(&renderer);
    }
    // Nodes of a kind without a batched draw (as skinned meshes are) under
    // the instanced material are drawn one by one, with the plain variant.
    struct Case
    {
        const char* name;
        Material* material;
        bool batchedDraw;
        int32_t drawCalls;
    };
    const Case cases[] = { { "one by one", plain, true, 12 }, { "instanced", instanced, true, 1 },
        { "instanced material, no batched draw", instanced, false, 12 } };
    std::vector<uint8_t> pictures[3];
    for (size_t c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(cases[c].name);
        m_Scene->scene->nodeQueue.GetNodeArrayInternal().clear();
        for (SpriteRenderer* renderer : renderers)
        {
            renderer->SetMaterial(cases[c].material, 0);
            renderer->SetSprite(sprite);
            QueueNode(*renderer);
            if (!cases[c].batchedDraw)
                m_Scene->scene->nodeQueue.GetNodeArrayInternal().back().batchedDrawCallback = nullptr;
        }
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        pictures[c] = Render(false);
        EXPECT_EQ(cases[c].drawCalls, device->GetFrameStats().counters.drawCalls);
    }
    EXPECT_TRUE(WriteTestPng(TestPngPath("tarvo_instanced_sprites"), pictures[1], 64, 64));
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(pictures[0] == pictures[2]);
    // Sprite 0 (flipped in y, centred at 8, 16): its white quadrant upper
    // left, tinted (35, 250, 64).
    EXPECT_EQ((std::vector<int>{ 35, 250, 64 }), TarvoPixelAt(pictures[1], 6, 18));
    // Sprite 1 (flipped in x, centred at 24, 16): white lower right, tinted
    // (55, 230, 191); black upper left.
    EXPECT_EQ((std::vector<int>{ 55, 230, 191 }), TarvoPixelAt(pictures[1], 26, 14));
    EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), TarvoPixelAt(pictures[1], 22, 18));
}

// The sprite material and the copy shader of the built data, found as the
// player finds them (the graphics settings' default sprite material, the
// script mapper's "Hidden/BlitCopy"), drawing on the headless OpenGL ES
// device: a sprite blended over what is there, a blit covering its whole
// destination.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
// The folder lies under "mem:/sample", the root SetUp gives the path remaps, so the tests build
// their data into the memory file system and load it back from there.
const char kSpriteDataFolder[] = "mem:/sample/Data";

// Each test builds the sample data, loads its managers through LoadManagers and then looks up or
// draws with what came out of it. Objects the tests make are listed in m_GameObjects or m_Made,
// and TearDown destroys them while the device still exists.
class BuiltinSpriteResources : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        // The base class comes first: the surfaces below are created on its device.
        ShaderDrawingGLESTest::SetUp();
        GetFileSystem()->AcquireMemoryFileSystem();
        SetStartupPathRemaps(*GetPersistentManager(), "mem:/sample");
        // Both surfaces are 64 x 64, the size that the viewport, ReadTarget and the row stride in
        // PixelAt repeat; a change here has to be made there too.
        m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
        m_Depth = device->CreateRenderDepthSurface(device->CreateTextureID(), 64, 64, 1, 1, 2, 2, 0);
    }
    // The order runs from users to what they use: scene, objects, loaded files, surfaces, file
    // system, and last the base class with the device.
    void TearDown() override
    {
        // The scene's node queue was filled from the renderers that the next loop destroys, so the
        // scene goes before them.
        m_Scene.reset();
        // Game objects are kept by instance ID, so one that is already gone resolves to null and
        // is skipped.
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        // The blit test leaves its destination active; it is unbound here before the loop over
        // m_Made destroys it.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (Material* material = GetBlitCopyMaterial(false))
            DestroySingleObject(material);
        // This follows the destruction above, so that a later test does not pick up a blit
        // material that no longer exists.
        ForgetBlitMaterials();
        // Newest first: a sprite is added after the texture it was made from, so it is destroyed
        // before that texture. An object may be listed only once, as each entry is destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(*it);
        // The loaded resources go while the device that parsed them is there.
        for (const char* path : { "globalgamemanagers", "globalgamemanagers.assets" })
            Unload(std::string(kSpriteDataFolder) + "/" + path);
        Unload(kDefaultResourcesPath);
        // The table LoadManagers filled refers to managers from the files just unloaded, so the
        // table saved at construction is put back.
        GetManagerTable() = m_SavedTable;
        device->DestroyRenderSurface(m_Colour);
        device->DestroyRenderSurface(m_Depth);
        GetFileSystem()->ReleaseMemoryFileSystem();
        ShaderDrawingGLESTest::TearDown();
    }

    // Destroys the objects loaded from the file and then drops the file itself. The IDs are
    // gathered into a set of their own first, so destroying objects cannot disturb the walk over
    // them.
    static void Unload(const std::string& path)
    {
        InstanceIDSet loaded;
        GetPersistentManager()->CollectLoadedInstanceIDsOfFile(core::string(path.c_str()), loaded);
        for (int32_t id : loaded)
            DestroyObjectFromInstanceID(id);
        GetPersistentManager()->UnloadFile(core::string(path.c_str()), true);
    }

    // The built data's global managers, as the player loads them.
    std::string LoadManagers()
    {
        // Starting from an empty table means that the managers a test finds come from the built
        // data. The classes have to be registered again, since the new table knows none.
        GetManagerTable() = ManagerTable{};
        InitializeManagerTableClasses();
        const std::string managers = std::string(kSpriteDataFolder) + "/globalgamemanagers";
        // Both loading steps report an error as text and success as an empty string, which is why
        // the tests compare the result with "". A failure in the first step ends the loading
        // there.
        const std::string early = LoadGlobalManagersNoGraphics(managers.c_str()).c_str();
        if (!early.empty())
            return early;
        return LoadRemainingGlobalManagers(managers.c_str(), (std::string(kSpriteDataFolder) + "/globalgamemanagers.assets").c_str(), ~0u).c_str();
    }

    // An 8 x 8 texture of the colour whose lower-left 2 x 2 texels are clear.
    Texture2D* MakeTexture(const ColorRGBA32& colour)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Recorded at once, so TearDown destroys the texture whatever the expectation below finds.
        m_Made.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        ColorRGBA32* texels = reinterpret_cast<ColorRGBA32*>(texture->GetSharedTextureData()->GetPixels());
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                texels[y * 8 + x] = x < 2 && y < 2 ? ColorRGBA32(0, 0, 0, 0) : colour;
        texture->SetFilterMode(0);
        // The loop wrote into the shared texture data; Apply comes after it so that the texture
        // that is drawn has these texels.
        texture->Apply(false, false);
        return texture;
    }

    // A sprite renderer of the texture covering the whole target, drawn
    // with the material by the forward loop over the colour; the pixels.
    std::vector<uint8_t> DrawSprite(Material* material, Texture2D* texture, const ColorRGBAf& under)
    {
        // At 4 pixels per unit the 8 texels make a sprite 2 units wide, and the centred pivot puts
        // its vertices at -1..1. With the identity matrices used below that is exactly the whole
        // target, 64 / 8 = 8 pixels for each texel.
        Sprite* sprite = Sprite::CreateFromTexture(texture, Rectf(0, 0, 8, 8), Vector2f(0.5f, 0.5f), 4.0f, 0, kSpriteMeshTypeFullRect, Vector4f());
        m_Made.push_back(sprite);
        GameObject* gameObject = CreateGameObject("tarvo_builtin_sprite", { "Transform", "SpriteRenderer" });
        m_GameObjects.push_back(gameObject->GetInstanceID());
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
        // The renderer needs its one material slot before slot 0 can be filled.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
        renderer.SetSprite(PPtr<Sprite>(sprite->GetInstanceID()));
        Transform& transform = *gameObject->FindTransform();
        // The first member points into the structure itself, so it must be filled in place and not
        // copied afterwards.
        RendererUpdateJobData data = { &data.scratch, 0, AABB::zero };
        const TransformAccess access = transform.GetTransformAccess();
        // The transform update is called by hand, because no player loop runs here to do it before
        // the renderer is prepared.
        SpriteRenderer::UpdateTransforms(&data, 0, &access, 1);
        renderer.PrepareForRendering(false);
        dynamic_array<RenderNode>& nodes = m_Scene->scene->nodeQueue.GetNodeArrayInternal();
        nodes.push_back(RenderNode{});
        PageAllocationCursor cursor(m_Scene->scene->nodeQueue.GetAllocator());
        EXPECT_EQ(0, renderer.AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ &renderer, 0.0f, 0u, &cursor }));
        // The prepared count is set to 1 on every call, also when a test draws twice and the array
        // has grown by another node.
        m_Scene->scene->nodeQueue.SetPreparedCountInternal(1);

        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, m_Depth);
        SetRenderTargets(*device, setup);
        // The clear works on the bound targets, so it has to follow SetRenderTargets. It also
        // wipes what an earlier call drew.
        device->Clear(kGfxClearColor | kGfxClearDepth, under, 1.0f, 0);
        GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        device->SetViewMatrix(Matrix4x4f::identity);
        device->SetProjectionMatrix(Matrix4x4f::identity);
        const int32_t viewport[4] = { 0, 0, 64, 64 };
        SetupCameraSortData(*m_Scene->context, Matrix4x4f::identity, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        BuildRenderObjectLists(*m_Scene->context, ReplacementShaderRecord{ nullptr, 0 });
        // A sprite that landed among the opaque objects would not be drawn at all, since only the
        // transparent list is passed to the loop below.
        EXPECT_EQ(0u, m_Scene->context->opaqueObjects.size());
        DoForwardShaderRenderLoop(*m_Scene->context, m_Scene->context->transparentObjects, false, true, false, 0);
        return ReadTarget();
    }

    // Returns the full target as RGBA bytes, with row 0 at the bottom as OpenGL delivers it. That
    // is why (4, 4) lies in the lower-left corner.
    std::vector<uint8_t> ReadTarget()
    {
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        // glReadPixels reads from the read binding, which need not be the framebuffer the device
        // draws into, so that one is bound here.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // The filler byte, 17 in decimal, occurs in none of the expected colours, so a read that
        // writes nothing makes the comparisons fail.
        std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Works on any tightly packed 64-pixel-wide RGBA image: (4, 4) starts at byte (4 * 64 + 4) * 4
    // = 1040. Alpha is left out of the comparison. Both coordinates must be within 0..63.
    static std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        return { p[0], p[1], p[2] };
    }

    // Member initialisers run before SetUp, so this copy is taken before LoadManagers can replace
    // the table.
    ManagerTable m_SavedTable{ GetManagerTable() };
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    // Held by pointer so that TearDown can end the scene early, ahead of the device.
    std::unique_ptr<RenderLoopTestScene> m_Scene = std::make_unique<RenderLoopTestScene>();
    std::vector<int32_t> m_GameObjects;
    std::vector<Object*> m_Made;
    RenderSurfaceBase* m_Colour = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};
}

TEST_F(BuiltinSpriteResources, TheDefaultSpriteMaterialBlendsASpriteOverWhatIsDrawn)
{
    // In gamma space the bytes pass through unconverted, so a texel of 200 can be expected back as
    // 200.
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ASSERT_TRUE(BuildSampleData(core::string(kSpriteDataFolder)));
    ASSERT_EQ("", LoadManagers());
    // Installed after LoadManagers, which replaces the whole table and would drop an entry made
    // earlier.
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };

    Material* material = dynamic_cast<Material*>(ResolveReference(GetGraphicsSettings().GetDefaultSpriteMaterial(0)));
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ(kSampleSpriteShaderName, material->GetShader()->GetName());
    ASSERT_TRUE(material->GetShader()->IsSupported());
    EXPECT_EQ(3000, material->GetCustomRenderQueue());

    // The texture's colour over the whole target but in the lower-left
    // quarter-of-a-quarter, where the clear texels leave the grey beneath.
    const std::vector<uint8_t> pixels = DrawSprite(material, MakeTexture(ColorRGBA32(200, 40, 90, 255)), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // Pixel 32 falls in texel 4 and pixel 60 in texel 7, both coloured.
    EXPECT_EQ((std::vector<int>{ 200, 40, 90 }), PixelAt(pixels, 32, 32));
    EXPECT_EQ((std::vector<int>{ 200, 40, 90 }), PixelAt(pixels, 60, 60));
    // Pixel 4 falls in texel 0, which is clear, so the background shows: 0.5 * 255 = 127.5, stored
    // as 128.
    EXPECT_EQ((std::vector<int>{ 128, 128, 128 }), PixelAt(pixels, 4, 4));
    // Pixel 20 falls in texel 2, the first one to the right of the clear block, which shows that
    // the block ends where it should.
    EXPECT_EQ((std::vector<int>{ 200, 40, 90 }), PixelAt(pixels, 20, 4));
}

TEST_F(BuiltinSpriteResources, TheCopyShaderFoundByNameBlitsOverTheWholeDestination)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ASSERT_TRUE(BuildSampleData(core::string(kSpriteDataFolder)));
    ASSERT_EQ("", LoadManagers());
    Shader* copy = GetScriptMapper()->FindShader(core::string(kSampleBlitCopyShaderName));
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ(kSampleBlitCopyShaderName, copy->GetName());
    ASSERT_TRUE(copy->IsSupported());

    // Makes a 64 x 64 render texture filled with one colour and leaves it active. The size is set
    // before the texture awakes, and the texture is made active before the clear, which would
    // otherwise fill some other target.
    auto cleared = [this](const ColorRGBAf& colour) {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(64);
        texture->SetHeight(64);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Made.push_back(texture);
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
        device->Clear(kGfxClearColor, colour, 1.0f, 0);
        return texture;
    };
    // Source and destination differ in colour, so a pixel the blit missed would still be blue.
    RenderTexture* source = cleared(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    RenderTexture* destination = cleared(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    BlitTexture(source, destination, 0, false);
    // The read below takes the active target, so the destination is bound explicitly and nothing
    // depends on what BlitTexture leaves bound.
    RenderTexture::SetActive(destination, 0, -1, 0, 0);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // The image is laid over the vector with rows of 64 * 4 = 256 bytes, the layout PixelAt
    // expects.
    ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
    // The copy goes through the full-screen matrices and the quad's white
    // vertex colour: red everywhere, the corners too.
    const int32_t points[5][2] = { { 1, 1 }, { 62, 1 }, { 1, 62 }, { 62, 62 }, { 32, 32 } };
    // One pixel in from each corner plus the centre: a quad that is too small, or a missing
    // triangle, leaves at least one of them blue.
    for (const auto& point : points)
        EXPECT_EQ((std::vector<int>{ 255, 0, 0 }), PixelAt(pixels, point[0], point[1])) << point[0] << ", " << point[1];
}

// The canvas's default materials find their shaders by name in the built
// script mapper; "UI/Default" draws the texture times the vertex colour,
// blended, and clips to its rectangle when asked.
TEST_F(BuiltinSpriteResources, TheCanvasDefaultMaterialsDrawWithTheUIShaders)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ASSERT_TRUE(BuildSampleData(core::string(kSpriteDataFolder)));
    ASSERT_EQ("", LoadManagers());
    Material* etc1 = UI::GetETC1SupportedCanvasMaterial();
    ASSERT_NE(nullptr, etc1);
    m_Made.push_back(etc1);
    EXPECT_STREQ("ETC1 Supported UI Material", etc1->GetName());
    EXPECT_STREQ("UI/DefaultETC1", etc1->GetShader()->GetName());
    EXPECT_TRUE(etc1->GetShader()->IsSupported());
    Material* material = UI::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, material);
    m_Made.push_back(material);
    // Asking again must give the same material; a new one would not be in m_Made and so would
    // outlive the test.
    EXPECT_EQ(material, UI::GetDefaultCanvasMaterial());
    EXPECT_STREQ("Default UI Material", material->GetName());
    ASSERT_STREQ("UI/Default", material->GetShader()->GetName());
    ASSERT_TRUE(material->GetShader()->IsSupported());

    Texture2D* texture = MakeTexture(ColorRGBA32(200, 40, 90, 255));
    std::vector<uint8_t> pixels = DrawSprite(material, texture, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ((std::vector<int>{ 200, 40, 90 }), PixelAt(pixels, 40, 40));
    EXPECT_EQ((std::vector<int>{ 128, 128, 128 }), PixelAt(pixels, 4, 4));
    // Clipped to the sprite's right half (its vertices span -1..1).
    material->SetVector(Varnith::MakeFastPropertyName("_ClipRect"), Vector4f(0.0f, -1.0f, 1.0f, 1.0f));
    // The rectangle above is read as min x, min y, max x, max y, so x from 0 to 1 is the pixel
    // columns 32 to 63. It takes effect once this flag is set.
    material->SetFloat(Varnith::MakeFastPropertyName("_UseClipRect"), 1.0f);
    pixels = DrawSprite(material, texture, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ((std::vector<int>{ 200, 40, 90 }), PixelAt(pixels, 48, 40));
    // Column 16 is at about x = -0.48, outside the rectangle. Its texel (2, 5) is a coloured one,
    // so grey here can come only from the clipping.
    EXPECT_EQ((std::vector<int>{ 128, 128, 128 }), PixelAt(pixels, 16, 40));
}

// The immediate-mode GUI's three shaders are in the built-in resources and
// named by the built script mapper; each runs on the device.
TEST_F(BuiltinSpriteResources, TheGUIShadersAreFoundByName)
{
    ASSERT_TRUE(BuildSampleData(core::string(kSpriteDataFolder)));
    ASSERT_EQ("", LoadManagers());
    for (GUIShaderKind kind : { GUIShaderKind::kBlit, GUIShaderKind::kClip, GUIShaderKind::kClipText })
    {
        Shader* shader = GetScriptMapper()->FindShader(core::string(GUIShaderName(kind)));
        ASSERT_NE(nullptr, shader) << GUIShaderName(kind);
        EXPECT_STREQ(GUIShaderName(kind), shader->GetName());
        EXPECT_TRUE(shader->IsSupported()) << GUIShaderName(kind);
    }
}

// Primitives draw with the default material, whose shader the built script
// mapper names "Standard": found there, not the error shader, and it runs
// on the device.
TEST_F(BuiltinSpriteResources, TheStandardShaderOfTheDefaultMaterialIsFoundByName)
{
    ASSERT_TRUE(BuildSampleData(core::string(kSpriteDataFolder)));
    ASSERT_EQ("", LoadManagers());
    Shader* standard = GetScriptMapper()->FindShader(core::string(kStandardShaderName));
    ASSERT_NE(nullptr, standard);
    // A check for null is not enough: a lookup that fell back to the error shader would pass it.
    EXPECT_NE(Shader::GetErrorShader(), standard);
    EXPECT_STREQ("Standard", standard->GetName());
    EXPECT_TRUE(standard->IsSupported());
}

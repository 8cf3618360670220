// Lens flares on the OpenGL ES device over a headless context: flares of
// two textures drawn by a camera with a flare layer, one draw per run of
// flares sharing a texture, each showing its own texture where it lies.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Draws flares with a real OpenGL ES device into a 64 by 64 target and reads the pixels back. The
// fixture loads a flare shader, puts it into the graphics settings and takes its global set-up
// down again in TearDown. Each case of the test refills the flare manager in another order,
// renders through Camera::RenderHalosAndFlares, compares the growth of the device's draw counter
// with the number of texture runs, and then probes single pixels. Camera, target and textures are
// made once and shared by the cases.
const int32_t kTargetSize = 64;

class FlaresOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        // The address of a member is handed out here, so TearDown sets the screen manager back to
        // null before the fixture's members are destroyed.
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
        ResolveStaticMeshVertexFormats();
        SerializedShader form;
        BuildFlareShaderForm(form, "Hidden/Fixture Flare");
        m_Shader = objects.Load(form);
        // A fatal failure here skips the test body, but gtest still runs TearDown, which therefore
        // has to cope with members the test never filled.
        ASSERT_TRUE(m_Shader->IsSupported());
        settings->m_LensFlare.m_Shader = ShaderPPtr(m_Shader->GetInstanceID());
    }
    void TearDown() override
    {
        FlareManager& manager = GetFlareManager();
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(int32_t(i));
        // Null when the test ended before it made the camera.
        if (m_GameObject != nullptr)
            DestroyObjectImmediate(m_GameObject);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        DestroyMaterialsOf(m_Shader);
        for (Object* texture : m_Textures)
            DestroySingleObject(texture);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    Texture2D* MakeSolidTexture(ColorRGBA32 colour)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        ColorRGBA32* pixels = reinterpret_cast<ColorRGBA32*>(texture->GetSharedTextureData()->GetPixels());
        // 64 is the 8 x 8 texels passed to InitTexture; the two must change together or the loop
        // leaves the pixel block.
        for (int32_t i = 0; i < 64; ++i)
            pixels[i] = colour;
        texture->Apply(false, false);
        // TearDown destroys the textures listed here, so callers don't.
        m_Textures.push_back(texture);
        return texture;
    }

    TarvoFixedScreen m_Screen;
    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
    Shader* m_Shader = nullptr;
    GameObject* m_GameObject = nullptr;
    std::vector<Object*> m_Textures;
};
}

TEST_F(FlaresOnGLES, RunsOfFlaresSharingATextureDrawOnceEachAndShowTheirTextures)
{
    struct Case
    {
        const char* name;
        // Texture of the flares at the left, the right and the top (0 red, 1 green), in entry order.
        std::vector<int> order;
        int32_t draws;
    };
    // The numbers in order index both positions and textureOf. { 0, 1, 2 } gives the textures red,
    // red, green: two runs, two draws. { 0, 2, 1 } puts the green flare between the red ones, so
    // no neighbours share a texture and three draws are due.
    const Case cases[] = { { "red, red, green", { 0, 1, 2 }, 2 }, { "red, green, red", { 0, 2, 1 }, 3 } };

    Flare flares[2];
    flares[0].texture = MakeSolidTexture(ColorRGBA32(255, 0, 0, 255));
    flares[1].texture = MakeSolidTexture(ColorRGBA32(0, 255, 0, 255));
    for (Flare& flare : flares)
    {
        // One element at the flare, 0.06 across each way on the quads' plane
        // at 0.6: about 5.5 pixels each side of its centre.
        FlareElement element;
        element.size = 10.0f;
        flare.elements.push_back(element);
    }
    // Left and right flares are red, the top one green; 10 ahead, 3 aside:
    // 0.52 of the half view from the centre, pixel 32 ± 16.6.
    const Vector3f positions[3] = { Vector3f(-3, 0, 10), Vector3f(3, 0, 10), Vector3f(0, 3, 10) };
    const int textureOf[3] = { 0, 0, 1 };

    m_GameObject = CreateGameObject("Camera", { "Transform", "Camera", "FlareLayer" });
    Camera& camera = *static_cast<Camera*>(m_GameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(kTargetSize, kTargetSize, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    ASSERT_NE(nullptr, target);
    camera.SetTargetTexture(target);
    // The square size worked out above, on a plane at 0.6, goes with this near distance; another
    // value calls for new probe positions.
    camera.SetNear(0.3f);
    // RenderFlares is given no camera, only a context and a matrix, so the camera has to be made
    // the current one beforehand.
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    FlareManager& manager = GetFlareManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Flares left from the case before would add runs of their own and spoil the draw count.
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(int32_t(i));
        for (int flare : c.order)
        {
            const int32_t index = manager.AddFlare();
            manager.UpdateFlare(index, &flares[textureOf[flare]], positions[flare], false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, -1, 0);
        }
        ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
        camera.SetupRenderFresh(*ShaderPassContext::GetGlobal(), kCameraSetupViewport);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // The counter keeps running across cases, so only its growth is compared. It is read after
        // the clear, which keeps anything the clear might add out of the difference.
        const int32_t drawsBefore = device->GetFrameStats().counters.drawCalls;
        CullResults results;
        // The test adds no halos, and RenderHalos returns early on an empty list.
        camera.RenderHalosAndFlares(results, *ShaderPassContext::GetGlobal());
        EXPECT_EQ(c.draws, device->GetFrameStats().counters.drawCalls - drawsBefore);

        std::vector<uint8_t> pixels(size_t(kTargetSize) * kTargetSize * 4);
        ImageReference image(kTargetSize, kTargetSize, kTargetSize * 4, kTexFormatRGBA32, pixels.data());
        ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, kTargetSize, kTargetSize }, image, 0, 0));
        WriteTestPng(TestPngPath("FlareRuns"), pixels, kTargetSize, kTargetSize);
        // Four bytes per pixel, rows without padding: (15, 32) starts at byte (32 * 64 + 15) * 4 =
        // 8252.
        const auto pixel = [&](int32_t x, int32_t y) { return &pixels[size_t(y * kTargetSize + x) * 4]; };
        struct Probe
        {
            int32_t x, y;
            uint8_t r, g;
        };
        // Rows run upwards. Each flare's square is red or green through;
        // the centre and the gaps stay black.
        const Probe probes[] = { { 15, 32, 255, 0 }, { 49, 32, 255, 0 }, { 32, 49, 0, 255 }, { 32, 32, 0, 0 }, { 15, 41, 0, 0 }, { 32, 15, 0, 0 } };
        // With squares reaching about 5.5 pixels from their centres, the left one ends near row
        // 37, so (15, 41) must be black. (32, 15) mirrors the top flare and would turn green if
        // the image were upside down.
        for (const Probe& p : probes)
        {
            EXPECT_NEAR(p.r, pixel(p.x, p.y)[0], 2) << p.x << ", " << p.y;
            EXPECT_NEAR(p.g, pixel(p.x, p.y)[1], 2) << p.x << ", " << p.y;
        }
    }
    // The camera lets go of the target before the buffer is given back, so it never points at a
    // released buffer.
    camera.SetTargetTexture(nullptr);
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}

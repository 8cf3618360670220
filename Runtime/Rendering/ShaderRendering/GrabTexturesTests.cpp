// Grab textures from the camera's pool: immediate grabs through the pass
// application and prepared grab sheets.
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"

namespace
{
// A rendering 1136 x 640 camera, the pool over a recording device and the
// camera's shader services installed.
class GrabTextureTest : public CameraTest
{
protected:
    // Gives the device caps under which the pool can make render textures of each format, then
    // installs the shader hooks, without which the pass application could not reach
    // GrabTextureNow. The camera is made current because that function takes its camera from the
    // render manager.
    GrabTextureTest()
    {
        caps->maxRenderTextureSize = 4096;
        caps->npotRenderTextureSupport = 2;
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        {
            caps->supportsRenderTextureFormat[format] = 1;
            caps->renderTextureSampleCounts[format] = caps->renderTextureSampleCountsSRGB[format] = 0x16;
        }
        Texture::TextureIdMap::Initialize();
        ShaderRenderingModuleInitialize();
        // The global context is shared by the process, so the fixture makes one only when none
        // exists and remembers this for the destructor.
        if (ShaderPassContext::GetGlobal() == nullptr)
        {
            ShaderPassContext::CreateGlobal();
            m_MadeGlobalContext = true;
        }
        camera = &AddCamera();
        GetRenderManager().SetCurrentCamera(camera, nullptr);
        pass = Varnith::Pass::Create();
        pass->kind = Varnith::Pass::kGrab;
    }
    // Undoes the set-up in an order that matters: the module clean-up returns the grab textures
    // while the pool still has them, and only then is the pool emptied.
    ~GrabTextureTest() override
    {
        pass->Release();
        ShaderRenderingModuleCleanup();
        // The active texture is unset before it is destroyed, so the device is not left with a
        // dead target.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (m_Active != nullptr)
            DestroySingleObject(m_Active);
        Pool().Cleanup();
        if (m_MadeGlobalContext)
            ShaderPassContext::DestroyGlobal();
    }

    static RenderBufferManager& Pool() { return *GetRenderBufferManager(); }
    // A null name selects the default grab name, which the pass stores as -1.
    void Name(const char* name) { pass->grabTextureName = name != nullptr ? Varnith::MakeFastPropertyName(name) : -1; }
    // Reads the texture ID bound under the pass's grab name, or -1 when the sheet has no such
    // property.
    int32_t Bound(const ShaderPropertySheet& sheet) const
    {
        const int32_t offset = sheet.FindTextureOffset(pass->GetGrabName());
        return offset >= 0 ? sheet.GetTextureEntry(offset).textureID : -1;
    }
    // Produces a render texture by hand and makes it the active target. The fixture keeps one
    // pointer for the destructor to destroy, so a test calls this at most once.
    void MakeActiveTexture(int32_t width, int32_t height)
    {
        m_Active = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Active->Reset();
        m_Active->SetWidth(width);
        m_Active->SetHeight(height);
        m_Active->AwakeAfterLoad(kDefaultAwakeFromLoad);
        RenderTexture::SetActive(m_Active, 0, -1, 0, 0);
    }

    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;
    Camera* camera = nullptr;
    Varnith::Pass* pass = nullptr;

private:
    RenderTexture* m_Active = nullptr;
    bool m_MadeGlobalContext = false;
};

// Applies the same pass twice and counts the copies. A named grab finds its texture in the list
// the second time and returns before copying, so one copy is made; the default name takes and
// copies again, which makes two.
TEST_F(GrabTextureTest, ANamedGrabIsTakenOnceADefaultNameGrabAtEveryPass)
{
    const struct
    {
        const char* name;
        size_t copies;
    } cases[] = {
        { "_Behind", 1 },
        { nullptr, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "default name");
        Name(c.name);
        // The device lives for the whole test, so the copies of the previous case have to be
        // dropped before counting.
        device.copies.clear();
        ShaderPassContext context;
        pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
        EXPECT_GT(Bound(context.globalProperties), 0);
        pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
        EXPECT_EQ(c.copies, device.copies.size());
        // The default name returned its first texture before taking one.
        EXPECT_EQ(1u, Pool().GetInUseCount());
        ReleaseGrabTextures();
        EXPECT_EQ(0u, Pool().GetInUseCount());
    }
}

// Runs one default-state grab pass per case and checks the size copied, or that nothing was
// copied. Half of the 1136 pixel viewport gives 568, while the active 300 x 200 texture is taken
// whole although the viewport is halved as well.
TEST_F(GrabTextureTest, TheGrabRectangleIsTheActiveTextureOrTheViewport)
{
    const struct
    {
        const char* what;
        bool activeTexture;
        bool camera;
        bool colorSurfaces;
        float viewportWidth;
        bool grabs;
        RectInt expected;
    } cases[] = {
        { "viewport", false, true, true, 1.0f, true, RectInt{ 0, 0, 1136, 640 } },
        { "half viewport", false, true, true, 0.5f, true, RectInt{ 0, 0, 568, 640 } },
        { "whole active texture", true, true, true, 0.5f, true, RectInt{ 0, 0, 300, 200 } },
        { "empty viewport", false, true, true, 0.0f, false, RectInt{} },
        { "no camera", false, false, true, 1.0f, false, RectInt{} },
        { "texture without colour surface", false, true, false, 1.0f, false, RectInt{} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.activeTexture)
            MakeActiveTexture(300, 200);
        GetRenderManager().SetCurrentCamera(c.camera ? camera : nullptr, nullptr);
        camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, c.viewportWidth, 1.0f));
        // Textures made before had their surfaces.
        Pool().Cleanup();
        // Makes the device refuse colour surfaces, so GrabTextureNow gets a texture from the pool
        // but still returns null.
        device.failColor = !c.colorSurfaces;
        device.copies.clear();
        ShaderPassContext context;
        // Binds ID 7 as a marker before the pass runs. A failed grab leaves the property alone, so
        // finding 7 afterwards means that nothing was bound.
        context.globalProperties.SetTextureById(pass->GetGrabName(), 7, kTexDim2D, 0);
        pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
        EXPECT_EQ(c.grabs, Bound(context.globalProperties) != 7);
        ASSERT_EQ(c.grabs ? 1u : 0u, device.copies.size());
        if (c.grabs)
        {
            EXPECT_EQ(c.expected.width, device.copies[0].source.width);
            EXPECT_EQ(c.expected.height, device.copies[0].source.height);
        }
        // The stores are emptied before the next case cleans the pool, so they hold no pointer to
        // a destroyed texture.
        ReleaseGrabTextures();
        if (c.activeTexture)
            RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    }
}

// Follows prepared grabs through two maps: the same name twice in one map, the same name in
// another map, the default name, and a failure.
TEST_F(GrabTextureTest, PreparedGrabsMakeOneSheetPerName)
{
    GrabPassMap* map = CreateGrabMap(kMemTempAlloc);
    Name("_Behind");
    ASSERT_TRUE(PrepareGrabPass(*map, *pass, *camera));
    // The second call must find the name in the map and return before asking the pool, so the
    // count of created textures may not move.
    const int32_t created = Pool().GetCreatedCount();
    EXPECT_TRUE(PrepareGrabPass(*map, *pass, *camera));
    EXPECT_EQ(created, Pool().GetCreatedCount());
    ASSERT_EQ(1u, map->sheets.size());
    const GrabPassSheet& sheet = *map->sheets.begin()->second;
    // No flag is set: the grab has a name of its own, and its texture was newly taken.
    EXPECT_EQ(0, sheet.flags);
    EXPECT_EQ(1136, sheet.rect.width);
    EXPECT_EQ(640, sheet.rect.height);
    EXPECT_NE(nullptr, sheet.surface);
    EXPECT_EQ(Bound(sheet), Bound(ShaderPassContext::GetGlobal()->globalProperties));
    // Preparation passes grabNow as false, so it binds a texture without copying into it.
    EXPECT_TRUE(device.copies.empty());

    // A second map in the same camera reuses the named texture: no copy is needed.
    GrabPassMap* second = CreateGrabMap(kMemTempAlloc);
    // The new map has no sheet for the name, so the call reaches the list of named textures and
    // finds the one taken for the first map.
    ASSERT_TRUE(PrepareGrabPass(*second, *pass, *camera));
    EXPECT_EQ(GrabPassSheet::kGrabbed, second->sheets.begin()->second->flags);

    Name(nullptr);
    // The default name has its own key in the map, which brings the first map to two sheets.
    ASSERT_TRUE(PrepareGrabPass(*map, *pass, *camera));
    EXPECT_EQ(GrabPassSheet::kDefaultName, map->sheets[pass->GetGrabName()]->flags);

    ReleaseGrabTextures();
    Pool().Cleanup();
    // Returning and cleaning up first means that the next texture has to be created anew, now
    // without a colour surface.
    device.failColor = true;
    Name("_Other");
    EXPECT_FALSE(PrepareGrabPass(*map, *pass, *camera));
    // The failed name adds no sheet, because the texture is checked before a sheet is made: only
    // the named and the default sheet remain.
    EXPECT_EQ(2u, map->sheets.size());
    DestroyGrabMap(second);
    DestroyGrabMap(map);
}

// Shows that forgetting only empties the stores. Two names put two textures in use; after
// ForgetGrabTextures the release finds nothing to return, so the count stays at two.
TEST_F(GrabTextureTest, ForgettingKeepsTheTexturesInThePool)
{
    for (const char* name : { "_A", "_B" })
    {
        Name(name);
        ShaderPassContext context;
        pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    }
    EXPECT_EQ(2u, Pool().GetInUseCount());
    ForgetGrabTextures();
    ReleaseGrabTextures();
    EXPECT_EQ(2u, Pool().GetInUseCount());
    Name("_A");
    ShaderPassContext context;
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    // The name is no longer listed, so this grab takes another texture and the count goes from two
    // to three.
    EXPECT_EQ(3u, Pool().GetInUseCount());
}
}

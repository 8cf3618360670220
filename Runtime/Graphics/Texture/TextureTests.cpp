/*
 * Exercises the texture base class through TestTexture objects on a device that records samplers,
 * names and freed IDs. Two records serve as evidence: the device's lists show what was applied,
 * and the static log in TestTexture shows unloads, uploads and sprite refreshes in order. Both
 * gather entries across steps, so tests clear them right before the action they measure. Textures
 * are made through the fixture, which destroys them while the device is still current.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Live test textures on a current recording device; every texture made is
// destroyed and the process-wide texture state restored after each case.
class TextureBase : public testing::Test
{
protected:
    // Remembers the texture for TearDown, so a test that fails halfway does not leave it alive for
    // the next one.
    TestTexture* Make(const char* name, int32_t width = 4, int32_t height = 4)
    {
        TestTexture* texture = MakeTestTexture(name, width, height);
        m_Made.push_back(texture);
        return texture;
    }

    void Destroy(TestTexture* texture)
    {
        // Removed from the list first, so TearDown does not destroy it a second time. The texture
        // must come from Make: erasing at end() is undefined.
        m_Made.erase(std::find(m_Made.begin(), m_Made.end(), texture));
        DestroySingleObject(texture);
    }

    void TearDown() override
    {
        // Comes before the state is restored, so the forced mode change below does not reapply
        // settings to these textures.
        for (TestTexture* texture : m_Made)
            DestroySingleObject(texture);
        // Forced, so the limits return to 1-16 even if the mode is already 1.
        Texture::SetAnisotropicFilteringMode(1, true);
        Texture::SetMasterTextureLimit(0, false);
        SetSpriteRenderDataRefresh(nullptr);
        // The log is static and would otherwise show up in the next case.
        TestTexture::s_Log.clear();
    }

    // The settings the device got last.
    const GfxSamplerSettings& LastSampler() const { return device.samplers.back().settings; }

    ScopedGraphicsCaps caps;
    // A member of the fixture, so it outlives TearDown and is still there while the textures are
    // destroyed.
    ScopedSamplerRecordingDevice device;

private:
    std::vector<TestTexture*> m_Made;
};

// Writes into the same log as the textures, so the order of the refresh relative to the uploads
// can be checked.
void LogSpriteRefresh()
{
    TestTexture::s_Log.push_back("sprites");
}
}

TEST_F(TextureBase, SettersReapplyOnlyChangedValues)
{
    struct Case
    {
        const char* name;
        // Holds either a member function or a lambda, which lets one loop cover setters and
        // getters of different forms.
        std::function<void(Texture&, int32_t)> set;
        std::function<int32_t(const Texture&)> get;
    };
    const Case cases[] = {
        { "filter", &Texture::SetFilterMode, &Texture::GetFilterMode },
        { "aniso", &Texture::SetAnisoLevel, &Texture::GetAnisoLevel },
        { "wrap", &Texture::SetWrapMode, &Texture::GetWrapMode },
        { "usage", &Texture::SetUsageMode, [](const Texture& t) { return t.GetUsageMode(); } },
        { "colour space", &Texture::SetStoredColorSpace, [](const Texture& t) { return t.GetStoredColorSpace(); } },
    };
    TestTexture* texture = Make("setters");
    for (const Case& c : cases)
    {
        device.samplers.clear();
        device.calls.clear();
        // Read from the texture and not assumed, so the first call is certain to set an unchanged
        // value.
        const int32_t current = c.get(*texture);
        c.set(*texture, current);
        // An unchanged value causes no device call of any kind, not just no sampler.
        EXPECT_TRUE(device.calls.empty()) << c.name;
        // Adding 1 guarantees a change; the filter goes from 1 to 2, for instance.
        c.set(*texture, current + 1);
        EXPECT_EQ(current + 1, c.get(*texture)) << c.name;
        EXPECT_EQ(1, device.CountSamplers(texture->GetTextureID())) << c.name;
    }
}

TEST_F(TextureBase, AnisotropyFollowsTheFilteringModeAndLimits)
{
    struct Case { int32_t mode, filter, aniso, expected; };
    // Mode 2 raises 4 to 9 unless the filter is point, mode 1 cuts 32 to 16 and mode 0 brings 8
    // down to 1.
    const Case cases[] = {
        { 1, 1, 0, 1 }, { 1, 0, 0, 1 }, { 1, 0, 1, 1 }, { 2, 1, 4, 9 }, { 2, 0, 4, 1 }, { 1, 2, 32, 16 }, { 1, 2, 8, 8 }, { 0, 2, 8, 1 },
    };
    TestTexture* texture = Make("aniso");
    for (const Case& c : cases)
    {
        // Written straight into the fields, since the setters would apply the settings themselves
        // and spoil the count of one below.
        texture->m_TextureSettings.m_FilterMode = c.filter;
        texture->m_TextureSettings.m_Aniso = c.aniso;
        device.samplers.clear();
        // Neighbouring cases share a mode, and without force the second of them would return
        // early.
        Texture::SetAnisotropicFilteringMode(c.mode, true);
        ASSERT_EQ(1, device.CountSamplers(texture->GetTextureID()));
        EXPECT_EQ(c.expected, LastSampler().anisotropy) << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso;
    }
    int32_t minimum = 0, maximum = 0;
    // The last case already left mode 0, so this call returns early and the limits read below are
    // the ones that case set.
    Texture::SetAnisotropicFilteringMode(0, false);
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(1, minimum);
    EXPECT_EQ(1, maximum);
}

TEST_F(TextureBase, AModeChangeReappliesEveryLiveTextureOnce)
{
    TestTexture* first = Make("first");
    TestTexture* second = Make("second");
    // Making the textures may already have applied settings, so counting starts here.
    device.samplers.clear();
    Texture::SetAnisotropicFilteringMode(2, false);
    EXPECT_EQ(2, Texture::GetAnisotropicFilteringMode());
    EXPECT_EQ(1, device.CountSamplers(first->GetTextureID()));
    EXPECT_EQ(1, device.CountSamplers(second->GetTextureID()));
    // With one entry for each texture, a total of two also shows that no other texture was
    // touched.
    EXPECT_EQ(2u, device.samplers.size());
    Texture::SetAnisotropicFilteringMode(2, false);
    // The same mode without force adds nothing.
    EXPECT_EQ(2u, device.samplers.size());
    Texture::SetAnisotropicFilteringMode(2, true);
    // Force applies both textures again: 2 + 2 = 4.
    EXPECT_EQ(4u, device.samplers.size());
    // The quality settings reach the same through the module seam.
    ASSERT_NE(nullptr, GetTextureModule());
    GetTextureModule()->SetAnisotropicFilteringMode(0, false);
    EXPECT_EQ(0, Texture::GetAnisotropicFilteringMode());
    // Changing from mode 2 to 0 needs no force and adds two more entries.
    EXPECT_EQ(6u, device.samplers.size());
}

TEST_F(TextureBase, NonPowerOfTwoTexturesClampOnRestrictedDevices)
{
    caps->npotSupport = 1;
    struct Case { int32_t width, height, npotSupport, expectedWrap; };
    // 100 is not a power of two, so either side can trigger clamping; support below 2 clamps it
    // and support 2 lets it repeat.
    const Case cases[] = { { 100, 64, 1, 1 }, { 64, 100, 0, 1 }, { 64, 64, 1, 0 }, { 100, 64, 2, 0 } };
    for (const Case& c : cases)
    {
        caps->npotSupport = c.npotSupport;
        TestTexture* texture = Make("npot", c.width, c.height);
        // Make sets the size without applying anything, so the wrap mode for this size reaches the
        // device only through this call.
        texture->ApplySettings();
        EXPECT_EQ(c.expectedWrap, LastSampler().wrap) << c.width << " x " << c.height << " support " << c.npotSupport;
        // The texture still reports repeat even where the device was told to clamp.
        EXPECT_EQ(0, texture->GetWrapMode());
    }
}

TEST_F(TextureBase, TheColorSpaceReachesTheDeviceOnlyInLinearSpace)
{
    TestTexture* texture = Make("colour");
    struct Case { int32_t active, expected; };
    // A stored colour space of 1 is passed on only while linear is active; gamma and uninitialized
    // both send 0.
    const Case cases[] = { { kLinearColorSpace, 1 }, { kGammaColorSpace, 0 }, { kUninitializedColorSpace, 0 } };
    for (const Case& c : cases)
    {
        ScopedActiveColorSpace active(c.active);
        // Goes back to 0 first so that the next call is a change. From the second case on the
        // texture already holds 1, and setting it again would be skipped, leaving the previous
        // case's sampler to be checked.
        texture->SetStoredColorSpace(0);
        texture->SetStoredColorSpace(1);
        EXPECT_EQ(c.expected, LastSampler().colorSpace) << "active " << c.active;
    }
    device.samplers.clear();
    // This variant stores the value without applying it, so the emptied sampler list stays empty.
    texture->SetStoredColorSpaceNoDirtyNoApply(0);
    EXPECT_EQ(0, texture->GetStoredColorSpace());
    EXPECT_TRUE(device.samplers.empty());
}

TEST_F(TextureBase, CheckConsistencyClampsFilterAndWrap)
{
    struct Case { int32_t filter, wrap, expectedFilter, expectedWrap; };
    // The filter is kept within 0-2 and the wrap mode within 0-1, so 5 and 3 become 2 and 1, and
    // negative values become 0.
    const Case cases[] = { { 5, 3, 2, 1 }, { -1, -2, 0, 0 }, { 2, 1, 2, 1 }, { 1, 0, 1, 0 } };
    TestTexture* texture = Make("consistency");
    for (const Case& c : cases)
    {
        texture->m_TextureSettings.m_FilterMode = c.filter;
        texture->m_TextureSettings.m_WrapMode = c.wrap;
        texture->CheckConsistency();
        EXPECT_EQ(c.expectedFilter, texture->GetFilterMode()) << c.filter;
        EXPECT_EQ(c.expectedWrap, texture->GetWrapMode()) << c.wrap;
    }
}

TEST_F(TextureBase, ResetClearsUsageAndColorSpaceOnly)
{
    TestTexture* texture = Make("reset");
    texture->m_UsageMode = 6;
    texture->m_ColorSpace = 1;
    texture->m_TextureSettings.m_FilterMode = 2;
    texture->Reset();
    EXPECT_EQ(0, texture->GetUsageMode());
    EXPECT_EQ(0, texture->GetStoredColorSpace());
    // The sampler settings are not part of this reset; their own Reset would have put the filter
    // back to 1.
    EXPECT_EQ(2, texture->GetFilterMode());
}

TEST_F(TextureBase, RenamingLabelsTheDeviceTextureOnlyForANewNameAndAnID)
{
    TestTexture* texture = Make("before");
    device.names.clear();
    // The texture already has this name, so the device is not told again.
    texture->SetName("before");
    EXPECT_TRUE(device.names.empty());
    texture->SetName("after");
    ASSERT_EQ(1u, device.names.size());
    EXPECT_EQ(texture->GetTextureID(), device.names[0].first);
    EXPECT_EQ("after", device.names[0].second);
    const TextureID id = texture->m_TexID;
    // Simulates a texture without an ID. The real one is put back two steps later, so that
    // destroying the texture releases it.
    texture->m_TexID = 0;
    texture->SetName("unlabelled");
    texture->m_TexID = id;
    // Still the one entry from "after": the new name was stored but not sent to the device.
    EXPECT_EQ(1u, device.names.size());
    EXPECT_STREQ("unlabelled", texture->GetName());
}

TEST_F(TextureBase, TexturesWithoutADeviceTakeIDsFromTheSameCounter)
{
    // Taking one ID before and one after brackets the texture's own, which shows that all three
    // come from one rising counter.
    const TextureID before = AllocateTextureID();
    SetGfxDevice(nullptr);
    TestTexture* texture = Make("no device");
    // Put back before the checks, so the later steps and TearDown have a current device again.
    SetGfxDevice(&device);
    EXPECT_GT(texture->GetTextureID(), before);
    EXPECT_GT(AllocateTextureID(), texture->GetTextureID());
}

TEST_F(TextureBase, TheMasterLimitReloadsReloadableTexturesWhenItChanges)
{
    SetSpriteRenderDataRefresh(&LogSpriteRefresh);
    Make("a");
    Make("b")->reloadable = false;
    // 0 is already the limit, so the call returns before the textures and even before the sprite
    // refresh.
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_TRUE(TestTexture::s_Log.empty());
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(2, Texture::GetMasterTextureLimit());
    // Texture b has no reloadable data and is absent, and the sprites come last.
    EXPECT_EQ((std::vector<std::string>{ "unload a", "upload a", "sprites" }), TestTexture::s_Log);
    TestTexture::s_Log.clear();
    ASSERT_NE(nullptr, GetTextureModule());
    // The limit changes, but without the reload flag neither textures nor sprites are touched.
    GetTextureModule()->SetMasterTextureLimit(3, false);
    EXPECT_EQ(3, Texture::GetMasterTextureLimit());
    EXPECT_TRUE(TestTexture::s_Log.empty());
}

TEST_F(TextureBase, ReloadAllHonoursItsFlags)
{
    SetSpriteRenderDataRefresh(&LogSpriteRefresh);
    TestTexture* first = Make("a");
    TestTexture* second = Make("b");
    // Shows that ReloadAll does not ask for reloadable data: b is expected in the log just like a.
    second->reloadable = false;
    struct Case { bool unload, load, force; std::vector<std::string> perTexture; };
    const Case cases[] = {
        { true, true, false, { "unload", "upload" } },
        { true, false, true, { "unload(force)" } },
        { false, true, false, { "upload" } },
        { false, false, false, {} },
    };
    // The textures are expected in ascending order of instance ID, and which of the two got the
    // smaller ID is not assumed.
    const bool firstIsFirst = first->GetInstanceID() < second->GetInstanceID();
    for (const Case& c : cases)
    {
        TestTexture::s_Log.clear();
        Texture::ReloadAll(c.unload, c.load, c.force);
        std::vector<std::string> expected;
        for (const char* name : firstIsFirst ? std::vector<const char*>{ "a", "b" } : std::vector<const char*>{ "b", "a" })
            for (const std::string& step : c.perTexture)
                expected.push_back(step + " " + name);
        // The refresh is expected in each case, even when neither unloading nor loading was asked
        // for.
        expected.push_back("sprites");
        EXPECT_EQ(expected, TestTexture::s_Log) << c.unload << c.load << c.force;
    }
    // The device's reload after a lost context unloads and uploads all.
    TestTexture::s_Log.clear();
    ReloadResourcesAfterContextLoss(4);
    // Two textures with an unload and an upload each, plus one sprite refresh, make five entries.
    EXPECT_EQ(5u, TestTexture::s_Log.size());
}

TEST_F(TextureBase, TheIdMapKeepsTheFirstTextureOfAnID)
{
    TestTexture* first = Make("first");
    TestTexture* second = Make("second");
    const TextureID id = first->GetTextureID();
    // Creating a texture does not enter it in the map; that takes an explicit Insert.
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id));
    Texture::TextureIdMap::Insert(id, first);
    // The ID is taken, so this insert neither replaces the first texture nor adds a second entry,
    // and one Erase is enough to empty it.
    Texture::TextureIdMap::Insert(id, second);
    EXPECT_EQ(first, Texture::FindTextureByID(id));
    EXPECT_TRUE(Texture::TextureIdMap::Erase(id));
    EXPECT_FALSE(Texture::TextureIdMap::Erase(id));
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id));
}

namespace
{
// The provider is a plain function pointer, so its lambda cannot capture the test's local sheet
// and reads it from here.
ShaderPropertySheet* s_GlobalSheet = nullptr;
}

TEST_F(TextureBase, DestroyingATextureReleasesItsID)
{
    TestTexture* texture = Make("destroyed");
    TestTexture* other = Make("kept");
    const TextureID id = texture->GetTextureID();
    Texture::TextureIdMap::Insert(id, texture);
    ShaderPropertySheet sheet;
    const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
    const int32_t detail = Varnith::MakeFastPropertyName("_DetailTex");
    // The sheet keeps texture IDs as signed integers, hence the casts here and in the comparison
    // below.
    sheet.SetTextureById(mainTex, static_cast<int32_t>(id), kTexDim2D, 0);
    sheet.SetTextureById(detail, static_cast<int32_t>(other->GetTextureID()), kTexDim2D, 0);
    s_GlobalSheet = &sheet;
    SetGlobalPropertySheetProvider([] { return s_GlobalSheet; });
    Destroy(texture);
    // Uninstalled straight after the destruction it is needed for, before the local sheet goes out
    // of scope.
    SetGlobalPropertySheetProvider(nullptr);
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id));
    // The entry that named the destroyed texture is zeroed, while the one for the other texture
    // keeps its ID.
    EXPECT_EQ(0, sheet.GetTextureEntry(sheet.FindTextureOffset(mainTex)).textureID);
    EXPECT_EQ(static_cast<int32_t>(other->GetTextureID()), sheet.GetTextureEntry(sheet.FindTextureOffset(detail)).textureID);
    // Comparing the whole list shows that the ID was freed exactly once and no other ID with it.
    EXPECT_EQ(std::vector<TextureID>{ id }, device.freed);
    // The ID was already 0 when the destructor ran, so it is released before the object is
    // deleted.
    EXPECT_EQ(0u, TestTexture::s_LastDeletedTextureID);
}

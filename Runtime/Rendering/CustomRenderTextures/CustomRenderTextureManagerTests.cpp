/*
 * Runs the manager's Update against a recording device and checks what reached it: clears, zone
 * draws, buffer copies, blit quads and cube faces. Each test builds textures with MakeCustom,
 * calls Manager().Update, then filters the device's records by the texture's colour surface or
 * texture ID, so other textures alive in the same test don't disturb the counts. Expected vertex
 * counts follow from six vertices a zone, with 0 standing for a clear. The realtime test alone
 * passes false to Update and drives a manual clock; the others pass true.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTextureTestSupport.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
class CustomRenderTextureManagerTest : public CustomRenderTextureTest
{
protected:
    Material* UpdateMaterial(const char* name = "Tarvo update") { return MakeMaterial(LoadShader("Tarvo/CustomUpdate", 2), name); }

    // The vertex counts drawn into the texture (0 for a clear), in order.
    std::vector<int32_t> DrawsInto(const RenderTexture& texture) const
    {
        std::vector<int32_t> counts;
        for (const BlitRecordingDevice::TargetDraw& draw : device.targetDraws)
            if (draw.target == texture.GetColorSurface())
                counts.push_back(draw.vertexCount);
        return counts;
    }
    // Matches the copy's second ID, its destination, so a copy made out of this texture isn't
    // counted.
    size_t CopiesInto(const RenderTexture& texture) const
    {
        size_t count = 0;
        for (const auto& copy : device.textureCopies)
            count += copy.second == texture.GetTextureID() ? 1 : 0;
        return count;
    }
};

// Pass -1 stands for the texture's own shader pass, so these zones all agree on the pass and only
// the sixteen-zone limit or a swap can split them into several draws.
CustomRenderTextureZone ManagerZone(bool swap)
{
    return CustomRenderTextureZone{ 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 1.0f, 0.0f, -1, swap ? 1 : 0 };
}
}

TEST_F(CustomRenderTextureManagerTest, AClearInitialisesAndTheZonesDrawSixteenADraw)
{
    Material* material = UpdateMaterial();
    // No zones gives a clear and one whole-texture zone, 6 vertices. Seventeen zones fill one
    // group of 16, so 16 * 6 = 96, and leave one zone for a second draw of 6.
    struct Case
    {
        size_t zones;
        std::vector<int32_t> draws;
    } cases[] = { { 0, { 0, 6 } }, { 17, { 0, 96, 6 } } };
    for (const Case& c : cases)
    {
        CustomRenderTexture* texture = MakeCustom(32, 32, [&](CustomRenderTexture& t) {
            t.m_Material = material;
            for (size_t i = 0; i < c.zones; ++i)
                t.m_UpdateZones.push_back(ManagerZone(false));
        });
        Manager().Update(true);
        EXPECT_EQ(c.draws, DrawsInto(*texture)) << c.zones << " zones";
        // Emptied so that the next check sees only what the second Update draws.
        device.targetDraws.clear();
        Manager().Update(true);
        EXPECT_TRUE(DrawsInto(*texture).empty()) << c.zones << " zones: nothing new is queued";
    }
}

TEST_F(CustomRenderTextureManagerTest, ASwapAfterTheFirstDrawCopiesTheSecondBufferIn)
{
    Material* material = UpdateMaterial();
    // The order of the flags matters because a swap always starts a group while a later plain zone
    // may join it: { false, true } makes two draws, but { true, false } makes a single draw of two
    // zones. The expected copies differ accordingly, 2 against 1, and a single-buffered texture
    // has none.
    struct Case
    {
        const char* name;
        bool doubleBuffered;
        std::vector<bool> swaps;
        size_t copies;
    } cases[] = {
        { "swap in the second draw", true, { false, true }, 2 },
        { "swap in the first draw only", true, { true, false }, 1 },
        { "single-buffered", false, { false, true }, 0 },
    };
    for (const Case& c : cases)
    {
        CustomRenderTexture* texture = MakeCustom(32, 32, [&](CustomRenderTexture& t) {
            t.m_Material = material;
            t.m_DoubleBuffered = c.doubleBuffered;
            for (bool swap : c.swaps)
                t.m_UpdateZones.push_back(ManagerZone(swap));
        });
        Manager().Update(true);
        EXPECT_EQ(c.copies, CopiesInto(*texture)) << c.name;
    }
}

TEST_F(CustomRenderTextureManagerTest, ARealtimeTextureUpdatesOnceItsPeriodIsReachedThenCountsAgain)
{
    ManualClock clock;
    ScopedTimeManager time;
    StartClockAndFixedSteps(clock, *time);
    Material* material = UpdateMaterial();
    CustomRenderTexture* texture = MakeCustom(32, 32, [&](CustomRenderTexture& t) {
        t.m_Material = material;
        t.m_UpdateMode = kCustomRenderTextureRealtime;
        t.m_UpdatePeriod = 0.5f;
    });
    // The clock moves 0.25 a frame against a period of 0.5, so the period is reached at 0.5 and
    // again at 1.0: the second and fourth frames update.
    const bool expected[] = { false, true, false, true };
    for (bool updates : expected)
    {
        // The order counts: the clock moves, the time manager takes the new time in, and only then
        // does the manager update from it.
        clock.Advance(0.25);
        time->Update();
        device.targetDraws.clear();
        Manager().Update(false);
        const std::vector<int32_t> draws = DrawsInto(*texture);
        // Looks for a six-vertex draw instead of any draw, since an initialising clear is recorded
        // as 0 and must not pass for an update.
        EXPECT_EQ(updates, std::find(draws.begin(), draws.end(), 6) != draws.end()) << "at frame " << time->GetFrameCount();
    }
}

TEST_F(CustomRenderTextureManagerTest, ACubeFaceMaskLimitsInitialisationAndUpdatesToItsFaces)
{
    Material* material = UpdateMaterial();
    CustomRenderTexture* texture = MakeCustom(16, 16, [&](CustomRenderTexture& t) {
        t.SetDimension(kTexDimCube);
        // Bits 0 and 1 select faces 0 and 1. The expected list also fixes the order: both faces
        // are cleared before either is drawn.
        t.m_CubemapFaceMask = 0x3;
        t.m_Material = material;
    });
    Manager().Update(true);
    std::vector<std::pair<int32_t, int32_t>> faces;
    for (const BlitRecordingDevice::TargetDraw& draw : device.targetDraws)
        if (draw.target == texture->GetColorSurface())
            faces.push_back({ draw.vertexCount, draw.cubeFace });
    const std::vector<std::pair<int32_t, int32_t>> expected = { { 0, 0 }, { 0, 1 }, { 6, 0 }, { 6, 1 } };
    EXPECT_EQ(expected, faces);
}

TEST_F(CustomRenderTextureManagerTest, ATextureReadingAnotherUpdatesAfterIt)
{
    CustomRenderTexture* read = nullptr;
    // The two textures need separate materials: with a shared one, setting _MainTex would make the
    // read texture depend on itself as well.
    Material* readerMaterial = UpdateMaterial("Tarvo reader");
    // The reader is made first on purpose, so updating in creation order would give the wrong
    // sequence and fail the test.
    CustomRenderTexture* reader = MakeCustom(32, 32, [&](CustomRenderTexture& t) { t.m_Material = readerMaterial; });
    read = MakeCustom(32, 32, [&](CustomRenderTexture& t) { t.m_Material = UpdateMaterial("Tarvo read"); });
    readerMaterial->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), read);
    Manager().Update(true);
    std::vector<const RenderSurfaceBase*> updated;
    // Clears are left out, as only the order of the update draws is under test.
    for (const BlitRecordingDevice::TargetDraw& draw : device.targetDraws)
        if (draw.vertexCount != 0)
            updated.push_back(draw.target);
    EXPECT_EQ((std::vector<const RenderSurfaceBase*>{ read->GetColorSurface(), reader->GetColorSurface() }), updated);
    // The link is kept on both sides by instance ID: the reader lists what it depends on, and the
    // read texture lists who depends on it.
    EXPECT_EQ(1u, reader->m_Dependencies.count(read->GetInstanceID()));
    EXPECT_EQ(1u, read->m_Dependents.count(reader->GetInstanceID()));
}

TEST_F(CustomRenderTextureManagerTest, InitialisationBlitsTheMaterialOrTheTextureElseClears)
{
    AddBlitShader("Hidden/BlitCopy");
    Material* initMaterial = UpdateMaterial("Tarvo init");
    RenderTexture* initTexture = MakeTexture();
    // A chosen material that is null falls back to a clear and not to a quad. With source 0 the
    // texture is blitted if there is one, and otherwise the colour clear is used.
    struct Case
    {
        const char* name;
        int32_t source;
        bool material, texture;
        size_t quads, clears;
    } cases[] = {
        { "material", kCustomRenderTextureInitFromMaterial, true, false, 1, 0 },
        { "material missing", kCustomRenderTextureInitFromMaterial, false, false, 0, 1 },
        { "texture", 0, false, true, 1, 0 },
        { "colour", 0, false, false, 0, 1 },
    };
    for (const Case& c : cases)
    {
        // Only the quads are emptied for each case; the target draws may pile up, because
        // DrawsInto picks out the new texture's surface.
        device.quads.clear();
        CustomRenderTexture* texture = MakeCustom(32, 32, [&](CustomRenderTexture& t) {
            t.m_InitSource = c.source;
            t.m_InitMaterial = c.material ? initMaterial : nullptr;
            t.m_InitTexture = c.texture ? initTexture : nullptr;
        });
        Manager().Update(true);
        size_t quads = 0;
        for (const BlitRecordingDevice::Quad& quad : device.quads)
            quads += quad.target == texture->GetColorSurface() ? 1 : 0;
        EXPECT_EQ(c.quads, quads) << c.name;
        EXPECT_EQ(c.clears, DrawsInto(*texture).size()) << c.name << ": no update material, so only a clear draws";
    }
}

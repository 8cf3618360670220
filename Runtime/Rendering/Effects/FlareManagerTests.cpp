// The flare manager: entries and the cameras' visibilities, the fades, the
// flare layer's registration and the texture rectangles of the layouts.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Effects/FlareLayer.h"
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Objects/Modules/RaycastModule.h"

namespace
{
// Every ray hits.
class TarvoBlockingRaycast : public IRaycast
{
public:
    void BatchSphereCast(const RayPacket*, int32_t, dynamic_array<BatchCastResult>&, int32_t, bool, int32_t, int32_t, bool) override {}
    void BatchSphereCastAny(RayPacketWithResults*, size_t, Collider* const*, size_t) override {}
    // The hit is left unfilled, which is enough because the visibility test uses only the return
    // value.
    bool Raycast(const Vector3f&, const Vector3f&, int32_t mask, int32_t, RaycastHit&, float) override
    {
        lastMask = mask;
        return true;
    }
    void RaycastAll(const Vector3f&, const Vector3f&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }
    int32_t lastMask = 0;
};

class FlareManagerTest : public CameraTest
{
protected:
    // The manager lives as long as the process, so its slots outlast a test. Freeing them all lets
    // the next test's AddFlare start again from slot 0, and no used entry is left pointing at this
    // fixture's m_Flare.
    ~FlareManagerTest() override
    {
        FlareManager& manager = GetFlareManager();
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(int32_t(i));
    }
    // Ignores no layers, so any collider could block the flare; a test that needs another mask
    // calls UpdateFlare again.
    int32_t AddFlareAt(const Vector3f& position, float fadeSpeed, bool directional = false)
    {
        FlareManager& manager = GetFlareManager();
        const int32_t index = manager.AddFlare();
        manager.UpdateFlare(index, &m_Flare, position, directional, 1.0f, ColorRGBAf(1, 1, 1, 1), fadeSpeed, -1, 0);
        return index;
    }
    // Entries point at this object, so it has to live as long as the flares a test adds. It has no
    // elements, which the visibility code never looks at.
    Flare m_Flare;
};
}

// With speed 0.25 a seen flare gains 0.25 and a hidden one loses 0.125, so 0.5 becomes 0.375.
// Starts of 0.9 and 0.1 would pass the ends, at 1.15 and -0.025, and so check the clamps.
TEST_F(FlareManagerTest, VisibilityRisesAtTheFadeSpeedAndFallsAtHalfOfIt)
{
    // Without a time manager a step is the whole fade speed.
    struct Case
    {
        const char* name;
        Vector3f position;
        bool directional;
        float start;
        float expected;
    };
    const Case cases[] = {
        { "in view", Vector3f(0, 0, 10), false, 0.0f, 0.25f },
        { "in view, nearly full", Vector3f(0, 0, 10), false, 0.9f, 1.0f },
        { "outside the viewport", Vector3f(100, 0, 10), false, 0.5f, 0.375f },
        { "outside the viewport, nearly gone", Vector3f(100, 0, 10), false, 0.1f, 0.0f },
        { "beyond the far plane", Vector3f(0, 0, 2000), false, 0.1f, 0.0f },
        { "directional, ahead", Vector3f(0, 0, 1), true, 0.0f, 0.25f },
        // The projection mirrors it into the viewport; it is not seen.
        { "behind the camera", Vector3f(0, 0, -10), false, 0.5f, 0.375f },
        { "directional, behind", Vector3f(0, 0, -1), true, 0.5f, 0.375f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = AddCamera();
        FlareManager& manager = GetFlareManager();
        // Registered before the flare is added, so that AddFlare gives this camera's array an
        // element for the new slot.
        manager.AddCamera(camera);
        const int32_t index = AddFlareAt(c.position, 0.25f, c.directional);
        // The case's starting visibility.
        const_cast<float&>((*manager.GetVisibilities(camera))[size_t(index)]) = c.start;
        // This test installs no raycast, so the viewport and plane checks decide the result.
        manager.UpdateVisibility(camera);
        EXPECT_FLOAT_EQ(c.expected, (*manager.GetVisibilities(camera))[size_t(index)]);
        manager.RemoveCamera(camera);
        // Frees the slot so that the next case gets it again instead of growing the entries.
        manager.DeleteFlare(index);
    }
}

TEST_F(FlareManagerTest, EveryUsedFlareOfManyIsFadedWhateverItsJob)
{
    // 23 flares make jobs of 10, 10 and 3; every third is outside the view.
    Camera& camera = AddCamera();
    // The loops below take the slots to be 0 to 22, which holds because AddFlare picks the lowest
    // free slot and the fixture frees them all after each test.
    FlareManager& manager = GetFlareManager();
    manager.AddCamera(camera);
    for (int32_t i = 0; i < 23; ++i)
        AddFlareAt(i % 3 == 0 ? Vector3f(100, 0, 10) : Vector3f(0, 0, 10), 0.25f);
    // A deleted flare keeps its value.
    manager.DeleteFlare(11);
    // Starting halfway leaves room to move both ways, so rising, falling and untouched values can
    // be told apart.
    for (int32_t i = 0; i < 23; ++i)
        const_cast<float&>((*manager.GetVisibilities(camera))[size_t(i)]) = 0.5f;
    manager.UpdateVisibility(camera);
    // Slot 11 would have risen to 0.75 had it been processed. As it is skipped, later flares sit
    // at a place in their job that differs from their slot, so this also checks that results are
    // written by slot.
    for (int32_t i = 0; i < 23; ++i)
        EXPECT_FLOAT_EQ(i == 11 ? 0.5f : i % 3 == 0 ? 0.375f : 0.75f, (*manager.GetVisibilities(camera))[size_t(i)]) << i;
    manager.RemoveCamera(camera);
}

TEST_F(FlareManagerTest, AColliderInTheWayHidesTheFlare)
{
    Camera& camera = AddCamera();
    FlareManager& manager = GetFlareManager();
    manager.AddCamera(camera);
    const int32_t index = AddFlareAt(Vector3f(0, 0, 10), 0.25f);
    // Repeats the flare's values with ignored layers 4, since the helper passes 0.
    manager.UpdateFlare(index, &m_Flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 0.25f, -1, 4);
    TarvoBlockingRaycast raycast;
    SetIRaycast(&raycast);
    manager.UpdateVisibility(camera);
    // The raycast is a local object, so it is uninstalled before it goes out of scope.
    SetIRaycast(nullptr);
    // The value starts at 0 and stays there; an unblocked flare would have reached 0.25.
    EXPECT_EQ(0.0f, (*manager.GetVisibilities(camera))[size_t(index)]);
    // The recorded mask starts at 0, so this also proves that a ray was cast.
    EXPECT_EQ(~4, raycast.lastMask);
    manager.RemoveCamera(camera);
}

TEST_F(FlareManagerTest, EntriesAreReusedAndOnlyCamerasWithAFlareLayerKeepVisibilities)
{
    FlareManager& manager = GetFlareManager();
    // This camera gets no FlareLayer and is never added by hand, so it must have no array.
    Camera& other = AddCamera();
    // The flare layer registers its camera while enabled.
    GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera", "FlareLayer" });
    Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    FlareLayer* layer = static_cast<FlareLayer*>(gameObject->FindComponentOfType(FlareLayer::GetStaticTypeRecord()));
    // Stops the test here, as the lines below dereference the layer.
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(nullptr, manager.GetVisibilities(other));
    layer->SetEnabled(false);
    EXPECT_EQ(nullptr, manager.GetVisibilities(camera));
    layer->SetEnabled(true);
    ASSERT_NE(nullptr, manager.GetVisibilities(camera));

    // Speed 1 with a whole-speed step reaches full visibility in one update.
    const int32_t first = AddFlareAt(Vector3f(0, 0, 10), 1.0f);
    const int32_t second = AddFlareAt(Vector3f(0, 0, 10), 1.0f);
    manager.UpdateVisibility(camera);
    EXPECT_EQ(1.0f, (*manager.GetVisibilities(camera))[size_t(first)]);
    manager.DeleteFlare(first);
    // The lowest free slot is handed out again. Its value must be back at 0 while its neighbour's
    // stays at 1.
    EXPECT_EQ(first, manager.AddFlare());
    EXPECT_EQ(0.0f, (*manager.GetVisibilities(camera))[size_t(first)]);
    EXPECT_EQ(1.0f, (*manager.GetVisibilities(camera))[size_t(second)]);
    layer->SetEnabled(false);
    EXPECT_EQ(nullptr, manager.GetVisibilities(camera));
    DestroyObjectImmediate(gameObject);
}

TEST_F(FlareManagerTest, ImagesOfTheTextureLayoutsMapToTheirRectanglesMovedInByHalfATexel)
{
    struct Case
    {
        int32_t layout;
        int32_t index;
        // After the flip, before the half texel.
        float u0, v0, u1, v1;
    };
    // Rows are chosen to reach each branch. Layout 0, image 3 is the cell at (0, 0.75) sized 0.5
    // by 0.25, so flipping v turns 0.75..1 into 0..0.25.
    const Case cases[] = {
        { 0, 0, 0.0f, 0.5f, 1.0f, 1.0f },
        { 0, 3, 0.0f, 0.0f, 0.5f, 0.25f },
        { 0, 2, 0.5f, 0.25f, 1.0f, 0.5f },
        { 1, 2, 0.0f, 0.0f, 0.5f, 0.25f },
        { 1, 3, 0.5f, 0.375f, 0.75f, 0.5f },
        { 1, 10, 0.75f, 0.0f, 1.0f, 0.125f },
        { 3, 3, 0.5f, 0.0f, 1.0f, 0.5f },
        { 4, 4, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f },
    };
    // Half texels of a 64 by 32 texture; they differ so that swapping the axes would fail.
    const float hx = 1.0f / 128.0f;
    const float hy = 1.0f / 64.0f;
    for (const Case& c : cases)
    {
        // Packs both numbers into one label: layout 1, image 10 is traced as 110.
        SCOPED_TRACE(c.layout * 100 + c.index);
        const Rectf rect = GetFlareImageRect(c.layout, c.index, hx, hy);
        EXPECT_NEAR(c.u0 + hx, rect.x, 1e-6f);
        EXPECT_NEAR(c.v0 + hy, rect.y, 1e-6f);
        EXPECT_NEAR(c.u1 - hx, rect.x + rect.width, 1e-6f);
        EXPECT_NEAR(c.v1 - hy, rect.y + rect.height, 1e-6f);
    }
}

TEST_F(FlareManagerTest, BrightnessIsEncodedForPackingAndDecodedBack)
{
    struct Case
    {
        float linear;
        float encoded;
    };
    // One value for each branch: the straight part near zero, the sRGB curve, exactly 1, and the
    // plain power above 1, where 4 encodes to about 1.88.
    const Case cases[] = { { 0.002f, 0.002f * 12.92f }, { 0.5f, 0.735357f }, { 1.0f, 1.0f }, { 4.0f, std::pow(4.0f, 1.0f / 2.2f) } };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.encoded, EncodeFlareBrightness(c.linear), 1e-5f) << c.linear;
        // The round trip also checks that both functions switch branches at matching points.
        EXPECT_NEAR(c.linear, DecodeFlareBrightness(EncodeFlareBrightness(c.linear)), 1e-4f) << c.linear;
    }
}

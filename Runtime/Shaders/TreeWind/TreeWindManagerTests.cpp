// The terrain and tree-wind shader names, the wind step and the wind
// property sets.
#include <cmath>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/TreeWind/TerrainShaderNames.h"
#include "Runtime/Shaders/TreeWind/TreeWindManager.h"
#include "Runtime/Shaders/TreeWind/WindZones.h"

namespace
{
using namespace TerrainShaderNames;

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// Needs the engine to have started, because before that the slots have no ids and the first
// assertion stops the test.
TEST(TerrainShaderNames, NamesTakeTheirIdsInListOrderARepeatedNameSharingIt)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        ASSERT_GE(GetSlotID(slot), 0) << GetSlotName(slot);
        // Goes from the id back to its text, which shows that the id stands for this very name.
        EXPECT_STREQ(GetSlotName(slot), Varnith::FastPropertyName(GetSlotID(slot)).GetName());
        for (int32_t earlier = 0; earlier < slot; ++earlier)
        {
            if (strcmp(GetSlotName(earlier), GetSlotName(slot)) == 0)
            {
                EXPECT_EQ(GetSlotID(earlier), GetSlotID(slot)) << GetSlotName(slot);
            }
        }
    }
    // Names no other code uses come one after the other.
    for (int32_t slot = kTreeWindFirst + 1; slot < kTreeWindFirst + 16; ++slot)
        EXPECT_EQ(GetSlotID(slot - 1) + 1, GetSlotID(slot)) << GetSlotName(slot);
    // Both runs leave out repeated names. "_WindEnabled" at tree-wind offset 16 and "_WindQuality"
    // at the head of this group already took their ids in the tree group, so the comparison begins
    // with the second and third names here.
    for (int32_t slot = kBillboardFirst + 2; slot < kSlotCount; ++slot)
        EXPECT_EQ(GetSlotID(slot - 1) + 1, GetSlotID(slot)) << GetSlotName(slot);
    // kSlotCount is the first index past the end.
    EXPECT_EQ(-1, GetSlotID(kSlotCount));
}

// A manager of its own, and zones on game objects linked into the list for
// the test's scope.
class TreeWindTest : public testing::Test
{
protected:
    ~TreeWindTest() override
    {
        // The zones hold raw pointers to the game objects, so they are freed before the objects
        // are destroyed.
        m_Zones.clear();
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediate(gameObject);
    }

    WindZone& AddZone(int32_t mode, const Vector3f& position, const Quaternionf& rotation, float strength, float radius = 0.0f)
    {
        GameObject* gameObject = CreateGameObject("Wind Zone", { "Transform" });
        gameObject->FindTransform()->SetPositionAndRotation(position, rotation);
        m_GameObjects.push_back(gameObject);
        // Each zone has its own allocation, because the list links the zone itself and growth of
        // the vector must not move it.
        m_Zones.push_back(std::make_unique<WindZone>());
        WindZone& zone = *m_Zones.back();
        zone.gameObject = gameObject;
        zone.mode = mode;
        zone.windMain = strength;
        zone.radius = radius;
        GetWindZones().push_front(zone);
        return zone;
    }

    // Separate from the process-wide manager, though both read the same global zone list.
    TreeWindManager manager;

private:
    std::vector<GameObject*> m_GameObjects;
    std::vector<std::unique_ptr<WindZone>> m_Zones;
};

// Relies on the shared zone list being empty, so that the sum stays at zero.
TEST_F(TreeWindTest, WithoutZonesOrObjectsTheStepOnlyRecordsTheTime)
{
    manager.Update(2.5f);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), manager.GetGlobalWind());
    EXPECT_EQ(2.5f, manager.GetLastStepTime());
}

TEST_F(TreeWindTest, TheGlobalWindSumsDirectionalZonesAndFeedsMarkedObjects)
{
    // The quaternion (0, half, 0, half) is a quarter turn about y, which takes the forward axis
    // from +z to +x. The second zone therefore blows 1.5 along x.
    const float half = std::sqrt(0.5f);
    AddZone(WindZone::kDirectional, Vector3f(5.0f, 0.0f, 0.0f), Quaternionf(), 2.0f);
    AddZone(WindZone::kDirectional, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, half, 0.0f, half), 1.5f);
    // Its radius covers everything here, yet its strength of 9 must not show up in the global
    // wind.
    AddZone(WindZone::kSpherical, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(), 9.0f, 100.0f);
    TreeWind marked, idle;
    // Values that differ from both the defaults and the zones' wind, so an unwanted write to the
    // idle object would be noticed.
    idle.direction = Vector3f(0.0f, 1.0f, 0.0f);
    idle.strength = 0.25f;
    manager.AddWind(&marked);
    manager.AddWind(&idle);
    manager.MarkForUpdate(&marked);
    manager.Update(4.0f);

    // The zones give (0, 0, 2) + (1.5, 0, 0). The length is sqrt(2.25 + 4) = 2.5, hence the
    // direction (0.6, 0, 0.8) below.
    ExpectNear(Vector3f(1.5f, 0.0f, 2.0f), manager.GetGlobalWind());
    ExpectNear(Vector3f(0.6f, 0.0f, 0.8f), marked.direction);
    EXPECT_NEAR(2.5f, marked.strength, 1e-5f);
    EXPECT_EQ(4.0f, marked.time);
    // Not marked: it only takes the time.
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), idle.direction);
    EXPECT_EQ(0.25f, idle.strength);
    EXPECT_EQ(4.0f, idle.time);
}

TEST_F(TreeWindTest, ACalmGlobalWindKeepsTheDirectionWithStrengthZero)
{
    // The second strength gives a sum that is not zero but lies under the 1e-6 threshold, so it
    // must count as calm too.
    for (float strength : { 0.0f, 1e-7f })
    {
        WindZone& zone = AddZone(WindZone::kDirectional, Vector3f(), Quaternionf(), strength);
        // A fresh manager in each round has no earlier step, so its first Update is sure to sum
        // the zones.
        TreeWindManager calm;
        TreeWind wind;
        wind.direction = Vector3f(1.0f, 0.0f, 0.0f);
        wind.strength = 3.0f;
        calm.AddWind(&wind);
        calm.MarkForUpdate(&wind);
        calm.Update(1.0f);
        ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), wind.direction);
        EXPECT_EQ(0.0f, wind.strength);
        // Unlinks the zone so that the next round sees only its own; the fixture still owns the
        // memory until teardown.
        zone.RemoveFromList();
    }
}

TEST_F(TreeWindTest, ALocalWindAddsTheSphericalZonesReachingItsBox)
{
    // Centre and half-extents: the box runs from (9, -2, -1) to (11, 2, 1).
    const AABB bounds(Vector3f(10.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 1.0f));
    // 2 units from the box: reaches it with radius 3, not with radius 1.5.
    AddZone(WindZone::kSpherical, Vector3f(10.0f, 1.0f, -3.0f), Quaternionf(), 4.0f, 3.0f);
    // Mirrors the first zone. If it were counted, its 4 along -z would cancel the other's 4 along
    // +z and leave a strength of 1 instead of 5.
    AddZone(WindZone::kSpherical, Vector3f(10.0f, 1.0f, 3.0f), Quaternionf(), 4.0f, 1.5f);
    AddZone(WindZone::kDirectional, Vector3f(), Quaternionf(), 1.0f);
    LocalTreeWind* local = manager.CreateLocalWind(bounds);
    ASSERT_NE(nullptr, local);
    // MarkForUpdate searches only the plain wind objects, so a local wind is marked through its
    // own flag.
    local->updatePending = true;
    manager.Update(3.0f);
    // Global (0, 0, 1) plus 4 along the unit direction from (10, 1, -3) to
    // the centre raised by half the vertical half-extent, (10, 1, 0).
    ExpectNear(Vector3f(0.0f, 0.0f, 1.0f), local->wind.direction);
    EXPECT_NEAR(5.0f, local->wind.strength, 1e-5f);
    // The step clears the flag, so another update needs another mark.
    EXPECT_FALSE(local->updatePending);
    manager.DestroyLocalWind(local);
}

TEST_F(TreeWindTest, TheWindPropertySetsHoldTheirNamesInOrder)
{
    // The counts follow the two sets: 1 + 15 = 16 properties in the full one and 1 + 3 = 4 in the
    // reduced one.
    const struct
    {
        bool full;
        int32_t floats, vectors;
    } cases[] = { { true, 1, 15 }, { false, 1, 3 } };
    TreeWind wind;
    wind.direction = Vector3f(0.0f, 0.0f, 1.0f);
    wind.strength = 2.0f;
    wind.time = 7.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.full ? "full" : "reduced");
        const ShaderPropertySheet& zeros = manager.GetWindProperties(c.full);
        // The manager filled its own sheets from a null wind, so the enabled float exists but is
        // 0.
        EXPECT_EQ(0.0f, zeros.GetFloat(zeros.FindProperty(GetSlotID(kTreeWindFirst + 16), ShaderPropertySheet::kFloat)));
        ShaderPropertySheet sheet;
        // A leftover property that FillWindProperties has to clear before it writes.
        sheet.SetFloat(Varnith::MakeFastPropertyName("_Stale"), 1.0f);
        FillWindProperties(&wind, sheet, c.full);
        EXPECT_EQ(-1, sheet.FindProperty(Varnith::MakeFastPropertyName("_Stale"), ShaderPropertySheet::kFloat));
        EXPECT_EQ(1.0f, sheet.GetFloat(sheet.FindProperty(GetSlotID(kTreeWindFirst + 16), ShaderPropertySheet::kFloat)));
        const Vector4f vector = sheet.GetVector(sheet.FindProperty(GetSlotID(kTreeWindFirst), ShaderPropertySheet::kVector));
        // The strength travels in w, behind the direction in x, y and z.
        EXPECT_EQ(2.0f, vector.w);
        EXPECT_EQ(7.0f, sheet.GetVector(sheet.FindProperty(GetSlotID(kTreeWindFirst + 1), ShaderPropertySheet::kVector)).x);
        // Offset 14 tells the sets apart, offset 6 belongs to both, and offset 15 to neither.
        EXPECT_EQ(c.full, sheet.FindProperty(GetSlotID(kTreeWindFirst + 14), ShaderPropertySheet::kVector) >= 0);
        EXPECT_TRUE(sheet.FindProperty(GetSlotID(kTreeWindFirst + 6), ShaderPropertySheet::kVector) >= 0);
        EXPECT_EQ(-1, sheet.FindProperty(GetSlotID(kTreeWindFirst + 15), ShaderPropertySheet::kVector));
        // The total rules out properties beyond those looked up above.
        EXPECT_EQ(c.floats + c.vectors, sheet.GetPropertyCount());
    }
}

// Works on the process-wide manager and pool, so the module must have been registered and started
// before the test runs.
TEST(TreeWindModule, TheStepRunsTheManagerAtTheTimeManagersTime)
{
    ASSERT_NE(nullptr, GetTreeWindManager());
    ASSERT_NE(nullptr, GetQuadTreeNodeRendererPool());
    EXPECT_EQ(312u, GetQuadTreeNodeRendererPool()->GetElementSize());
    ASSERT_EQ(&PlayerLoopSpeedTreeWindUpdate, GetPlayerLoopCallbacks().steps[kPlayerLoopSpeedTreeWindUpdateSlot]);
    ManualClock clock;
    ScopedTimeManager time;
    StartClockAndFixedSteps(clock, *time.operator->());
    PlayerLoopSpeedTreeWindUpdate();
    // The step narrows the time to float, so the expected value gets the same cast to compare
    // exactly.
    EXPECT_EQ(static_cast<float>(time->GetCurTime()), GetTreeWindManager()->GetLastStepTime());
    // A manager that never stepped reports 0, so this shows that the step really ran.
    EXPECT_GT(GetTreeWindManager()->GetLastStepTime(), 0.0f);
}
}

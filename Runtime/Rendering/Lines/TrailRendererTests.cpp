/*
 * Checks the trail renderer from stored data to finished vertices: conversion of version 1 data,
 * the minimum distance, growth and wrapping of the point ring, expiry, autodestruct, the ribbon's
 * vertices and the bounds of an empty trail. The fixture drives time with a manual clock and moves
 * it forward in small frames, so a point's age is known exactly enough to compare with the trail's
 * lifetime. Points are mostly added by direct calls, and their x coordinates serve as labels that
 * show which ones survive and in what order. Expiry happens in these tests only when something
 * asks for it, so the order of SetNow, AddPoint and RemoveExpired matters.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
// A device whose dynamic vertex chunks are plain memory the test reads.
class TarvoTrailChunkDevice : public TestGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    // The cast holds because CreateDynamicVBO above makes a ChunkKeepingDynamicVBO; the two must
    // change together.
    ChunkKeepingDynamicVBO& Chunks() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }
};

class TrailRendererTest : public RendererTest
{
protected:
    TrailRendererTest() { m_Time->ResetTime(true); }
    ~TrailRendererTest() override
    {
        // Objects are looked up by ID because a test may have destroyed one already, as the
        // autodestruct case does; the lookup then gives null and the entry is skipped.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
    }

    // A trail at the origin without points, living m_Time seconds.
    TrailRenderer& MakeTrail(float lifetime = 5.0f, float minDistance = 0.5f)
    {
        // A trail created by code starts with its current position as a point. Reset empties the
        // ring again, and because it also restores the default time and distance, both setters
        // have to follow it.
        GameObject* gameObject = CreateGameObject("tarvo_trail", { "Transform", "TrailRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        TrailRenderer& trail = *static_cast<TrailRenderer*>(gameObject->FindComponentOfType(TrailRenderer::GetStaticTypeRecord()));
        trail.Reset();
        trail.SetTime(lifetime);
        trail.SetMinVertexDistance(minDistance);
        return trail;
    }

    // Frames of at most 0.1 s until the frame time reaches seconds (the
    // time manager limits each frame's step).
    void SetNow(double seconds)
    {
        // The 1e-4 margin stops rounding in the summed steps from causing an extra tiny frame, and
        // the frame limit ends the loop if time stops advancing. A target in the past runs no
        // frame and fails the check below.
        for (int frame = 0; frame < 100000 && m_Time->GetCurTime() < seconds - 1e-4; ++frame)
        {
            m_Clock.Advance(std::min(0.1, seconds - m_Time->GetCurTime()));
            m_Time->Update();
        }
        ASSERT_NEAR(seconds, m_Time->GetCurTime(), 1e-4);
    }

    // Lists the points from oldest to newest, whatever slots they occupy, so the ring tests can
    // compare order without knowing the layout.
    static std::vector<float> LiveXs(const TrailRenderer& trail)
    {
        std::vector<float> xs;
        for (int32_t k = 0; k < trail.GetLiveCount(); ++k)
            xs.push_back(trail.GetLivePoint(k).position.x);
        return xs;
    }

    ManualClock m_Clock;
    ScopedTimeManager m_Time;
    std::vector<int32_t> m_Objects;
};

// Trail data of version 1: two widths and five colours, no parameters.
struct TarvoOldTrailColors
{
    // Every colour has its own alpha, falling from 255 to 51 in steps of 51, so a swapped or
    // dropped key shows up in the comparison.
    ColorRGBA32 colors[5] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 204), ColorRGBA32(0, 0, 255, 153), ColorRGBA32(255, 255, 0, 102),
        ColorRGBA32(0, 255, 255, 51) };
    static const char* GetTypeString() { return "DeprecatedColors"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        const char* const names[5] = { "m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]" };
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], names[i]);
    }
};

// Writes the old layout under the type name "TrailRenderer", so that the reader takes the data for
// a trail and has to convert it. The member names must match the stored ones exactly, since fields
// are found by name.
struct TarvoOldTrailRenderer
{
    float time = 2.0f;
    bool autodestruct = false;
    float startWidth = 0.5f;
    float endWidth = 3.0f;
    TarvoOldTrailColors colors;
    static const char* GetTypeString() { return "TrailRenderer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version number marks the data as older than the trail's current version 2.
        transfer.SetVersion(1);
        transfer.Transfer(time, "m_Time");
        transfer.Transfer(autodestruct, "m_Autodestruct");
        transfer.Transfer(startWidth, "m_StartWidth");
        transfer.Transfer(endWidth, "m_EndWidth");
        transfer.Transfer(colors, "m_Colors");
    }
};
}

TEST_F(TrailRendererTest, OlderTrailDataBecomesTheShapeSettings)
{
    TrailRenderer& trail = MakeTrail();
    trail.SetAutodestruct(true);
    // The trail is armed first, so that the later check on HasHadPoints shows a change made by
    // reading.
    trail.AddPoint(Vector3f(1, 0, 0));
    trail.RemoveExpired(false);
    ASSERT_TRUE(trail.HasHadPoints());
    TarvoOldTrailRenderer stored;
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(stored, "Base", "TrailRenderer");
    SafeReadObject(tree, WriteValue(stored), trail, "TrailRenderer");
    EXPECT_EQ(2.0f, trail.GetTime());
    // Reading autodestruct off disarms it.
    EXPECT_FALSE(trail.HasHadPoints());
    const LineParameters& parameters = trail.GetParameters();
    // The larger of the two old widths, 3.0, becomes the multiplier and the curve holds fractions
    // of it: 0.5 / 3.0 at the start and 3.0 / 3.0 = 1 at the end.
    EXPECT_EQ(3.0f, parameters.widthMultiplier);
    ASSERT_EQ(2, parameters.widthCurve.GetKeyCount());
    EXPECT_FLOAT_EQ(0.5f / 3.0f, parameters.widthCurve.GetKey(0).value);
    EXPECT_EQ(1.0f, parameters.widthCurve.GetKey(1).value);
    // Five colours spread evenly over the gradient sit at 0, 0.25, 0.5, 0.75 and 1, so sampling
    // there returns each stored colour without blending.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stored.colors.colors[i], EvaluateGradientColor32(parameters.colorGradient, float(i) * 0.25f)) << i;
}

TEST_F(TrailRendererTest, APointIsAddedOnlyAfterAMoveBeyondTheMinimumDistance)
{
    // The third case moves 0.3 along two axes. Its length is about 0.42, below the minimum of 0.5,
    // although the axis steps add up to 0.6, so the test tells a true distance from a sum of
    // components.
    const struct
    {
        Vector3f to;
        int32_t live;
    } cases[] = {
        { Vector3f(0, 0, 0), 1 },     // stationary
        { Vector3f(0.5f, 0, 0), 1 },  // exactly the minimum
        { Vector3f(0.3f, 0.3f, 0), 1 },
        { Vector3f(0.6f, 0, 0), 2 },
    };
    for (const auto& c : cases)
    {
        TrailRenderer& trail = MakeTrail();
        trail.AddPoint(Vector3f(0, 0, 0));
        trail.AddPoint(c.to);
        EXPECT_EQ(c.live, trail.GetLiveCount()) << c.to.x << " " << c.to.y;
    }
    // Through the transform-change system: only a move adds a point.
    TrailRenderer& trail = MakeTrail();
    Transform& transform = *trail.GetGameObject()->FindTransform();
    // The first update uses up the changes left over from creating the object, so the count taken
    // after it is a settled base for the comparisons below.
    GetRendererUpdateTable()->UpdateAll(GetRendererScene());
    const int32_t before = trail.GetLiveCount();
    GetRendererUpdateTable()->UpdateAll(GetRendererScene());
    EXPECT_EQ(before, trail.GetLiveCount());
    // Another renderer's move queues changes of other systems only.
    GameObject* other = CreateGameObject("tarvo_other", { "Transform", "MeshRenderer" });
    m_Objects.push_back(other->GetInstanceID());
    other->FindTransform()->SetPosition(Vector3f(0, 3, 0));
    GetRendererUpdateTable()->UpdateAll(GetRendererScene());
    EXPECT_EQ(before, trail.GetLiveCount());
    // Both transforms move before a single update, and the trail must still gain exactly one
    // point, its own.
    other->FindTransform()->SetPosition(Vector3f(0, 4, 0));
    transform.SetPosition(Vector3f(2, 0, 0));
    GetRendererUpdateTable()->UpdateAll(GetRendererScene());
    EXPECT_EQ(before + 1, trail.GetLiveCount());
    EXPECT_EQ(2.0f, trail.GetLivePoint(trail.GetLiveCount() - 1).position.x);
}

// The lifetime of 1.5 s is chosen to fall between whole-second ages. At time 3 the points from 0,
// 1, 2 and 3 s are 3, 2, 1 and 0 s old, so exactly the first two go.
TEST_F(TrailRendererTest, AFullRingGrowsByOneSlotPerPointAndKeepsTheOrder)
{
    TrailRenderer& trail = MakeTrail(1.5f);
    for (int32_t i = 0; i < 4; ++i)
    {
        SetNow(i);
        trail.AddPoint(Vector3f(float(i), 0, 0));
        EXPECT_EQ(i + 1, trail.GetCapacity());
    }
    // The two oldest expire: the ring has room and wraps.
    SetNow(3.0);
    trail.RemoveExpired(false);
    EXPECT_EQ((std::vector<float>{ 2, 3 }), LiveXs(trail));
    trail.AddPoint(Vector3f(4, 0, 0));
    trail.AddPoint(Vector3f(5, 0, 0));
    // Two slots had been freed and two points were added, so the ring is full again without having
    // grown.
    EXPECT_EQ(4, trail.GetCapacity());
    // Full again, with the oldest in the middle of the ring: one slot more.
    trail.AddPoint(Vector3f(6, 0, 0));
    EXPECT_EQ(5, trail.GetCapacity());
    EXPECT_EQ((std::vector<float>{ 2, 3, 4, 5, 6 }), LiveXs(trail));
}

// At time 3 the points 0 and 1 expire from a ring of three, leaving 2 in the last slot; 3 and 4
// then take slots 0 and 1. At time 5 the ages are 3, 2 and 1 s, so the oldest index moves from
// slot 2 by two steps to (2 + 2) % 3 = 1, where 4 lies.
TEST_F(TrailRendererTest, ExpiryAndAppendsStepRoundTheRingsEnd)
{
    TrailRenderer& trail = MakeTrail(1.5f);
    for (int32_t i = 0; i < 3; ++i)
    {
        SetNow(i);
        trail.AddPoint(Vector3f(float(i), 0, 0));
    }
    SetNow(3.0);
    trail.RemoveExpired(false);
    trail.AddPoint(Vector3f(3, 0, 0));
    SetNow(4.0);
    // Point 2 is already 2 s old here but still counts as live, because adding a point does not
    // expire others; that keeps the ring full for the next step.
    trail.AddPoint(Vector3f(4, 0, 0));
    ASSERT_EQ(3, trail.GetCapacity());
    // The oldest sits in the last slot: expiring two steps it past the end.
    SetNow(5.0);
    trail.RemoveExpired(false);
    EXPECT_EQ((std::vector<float>{ 4 }), LiveXs(trail));
    trail.AddPoint(Vector3f(5, 0, 0));
    trail.AddPoint(Vector3f(6, 0, 0));
    EXPECT_EQ(3, trail.GetCapacity());
    EXPECT_EQ((std::vector<float>{ 4, 5, 6 }), LiveXs(trail));
}

// A point goes only when its age exceeds the lifetime. With lifetime 0, age 0 keeps it, and the
// next frame's age of 0.1 s removes it.
TEST_F(TrailRendererTest, WithTimeZeroAPointLivesOnlyAtItsOwnTime)
{
    TrailRenderer& trail = MakeTrail(0.0f);
    SetNow(1.0);
    trail.AddPoint(Vector3f(1, 0, 0));
    trail.RemoveExpired(false);
    EXPECT_EQ(1, trail.GetLiveCount());
    SetNow(1.1);
    trail.RemoveExpired(false);
    EXPECT_EQ(0, trail.GetLiveCount());
}

TEST_F(TrailRendererTest, AutodestructWaitsForATrailThatHadPoints)
{
    ScopedGlobalManager<DelayedCallManager> delayed(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager);
    const struct
    {
        bool hadPoint;
        bool destroyed;
    } cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hadPoint);
        TrailRenderer& trail = MakeTrail(0.5f);
        trail.SetAutodestruct(true);
        // The ID is taken while the object exists, because the trail reference must not be used
        // once the GameObject is destroyed.
        const int32_t gameObject = trail.GetGameObject()->GetInstanceID();
        const double start = m_Time->GetCurTime() + 1.0;
        SetNow(start);
        if (c.hadPoint)
        {
            trail.AddPoint(Vector3f(1, 0, 0));
            trail.RemoveExpired(false);
        }
        // The point is now 1 s old against a lifetime of 0.5 s. In the other case the trail is
        // just as empty but never held a point since its reset, so it must survive.
        SetNow(start + 1.0);
        trail.RemoveExpired(false);
        // Delayed calls are run before the lookup, so the result includes whatever destruction
        // they carry out.
        delayed->Update(kDelayedCallFrame);
        EXPECT_EQ(c.destroyed, InstanceIDToObject(gameObject) == nullptr);
    }
}

TEST_F(TrailRendererTest, TheRibbonStartsAtTheTransformsCurrentPosition)
{
    TarvoTrailChunkDevice device;
    SetGfxDevice(&device);
    TrailRenderer& trail = MakeTrail();
    LineParameters& parameters = trail.GetWritableParameters();
    parameters.alignment = kLineAlignmentTransform;
    trail.AddPoint(Vector3f(1, 0, 0));
    trail.AddPoint(Vector3f(2, 0, 0));
    // The transform moved on without a point being added.
    trail.GetGameObject()->FindTransform()->SetPosition(Vector3f(2.2f, 0, 0));
    BaseRenderer* renderers[1] = { &trail };
    RendererNodeList list{ renderers, 1, nullptr, &Matrix4x4f::identity };
    TrailRenderer::ScheduleGeometryJobs(nullptr, &list);
    // The fill job writes the chunk's vertices, so it has to be finished before the bytes are
    // read.
    device.GetGeometryJobTasks().FinishChunk();
    ASSERT_EQ(1u, device.Chunks().chunks.size());
    const std::vector<uint8_t>& bytes = device.Chunks().chunks[0].vertices;
    ASSERT_EQ(size_t(trail.GetGeometry().vertexCount) * sizeof(LineVertex), bytes.size());
    // Three ribbon points, the head and two live ones, with two vertices each make 6; corner or
    // cap vertices would add to this number.
    ASSERT_EQ(6u, trail.GetGeometry().vertexCount);
    std::vector<LineVertex> vertices(6);
    memcpy(vertices.data(), bytes.data(), bytes.size());
    // Head, newest, oldest: each pair centred on its point.
    const float xs[3] = { 2.2f, 2.0f, 1.0f };
    for (int i = 0; i < 3; ++i)
    {
        // The two vertices of a pair lie on opposite sides of the ribbon's line, so their mean
        // gives the point back whatever the width.
        EXPECT_NEAR(xs[i], (vertices[2 * i].position.x + vertices[2 * i + 1].position.x) * 0.5f, 1e-5f) << i;
        EXPECT_NEAR(0.0f, (vertices[2 * i].position.y + vertices[2 * i + 1].position.y) * 0.5f, 1e-5f) << i;
    }
    // The device is a local object, so it is taken out of use before it goes out of scope.
    SetGfxDevice(nullptr);
}

// Without points the point box is inverted and infinite, so the bounds have to come from the
// transform's position: half the multiplier, 3 / 2 = 1.5, on each side of (4, 5, 6).
TEST_F(TrailRendererTest, AnEmptyTrailsBoundsAreHalfTheMultiplierAroundTheTransform)
{
    TrailRenderer& trail = MakeTrail();
    trail.GetWritableParameters().widthMultiplier = 3.0f;
    trail.GetGameObject()->FindTransform()->SetPosition(Vector3f(4, 5, 6));
    trail.Reset();
    // Reset brought back the default shape, so the multiplier has to be set again before the
    // bounds are recomputed.
    trail.GetWritableParameters().widthMultiplier = 3.0f;
    trail.BoundsChanged();
    ASSERT_EQ(0, trail.GetLiveCount());
    EXPECT_EQ(AABB(Vector3f(4, 5, 6), Vector3f(1.5f, 1.5f, 1.5f)), trail.GetWorldBounds());
}

// Box, sphere and capsule: sizes and world scale turned into geometry, the
// shape's place, the fit to a renderer's bounds, the deferred warnings and
// the stored forms.
#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The expected half extent for an axis of size 0. EXPECT_EQ compares it exactly, so it must match
// the box's own floor to the last bit.
const float kHalfExtentFloor = 1.1920929e-07f;
// This text and the next are only the beginnings of the messages; the tests match them as
// prefixes, so a changed ending breaks nothing here.
const char* const kNegativeScaleStart = "BoxColliders does not support negative scale or size.";
const char* const kStaticBatchStart = "BoxColliders created at Runtime does not work well with Statically Combined meshes.";

// The manager and gameObjects members used by the tests below come from the base fixture.
class PrimitiveColliderTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
    }

    // A GameObject scaled first, then given the collider class.
    Collider& AddScaled(const char* className, const Vector3f& scale)
    {
        GameObject& holder = AddGameObject(className, { "Transform" });
        holder.FindTransform()->SetLocalScale(scale);
        // The scale is already in place here, so the collider's first geometry is computed from it
        // and not through a later ScaleChanged.
        AddComponentsByName(holder, { className });
        return *static_cast<Collider*>(FindComponent(holder, &TypeRecords::Collider));
    }

    // Searching backwards from position 0 can match only at the very start, so a message that
    // merely contains the text further on is not counted. The count covers everything captured so
    // far; nothing resets it between two steps of one test.
    size_t CountMessagesStartingWith(const LogCapture& capture, const char* start)
    {
        size_t count = 0;
        for (const CapturedLogMessage& message : capture.GetMessages())
            count += message.message.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }
};

// Each size rule, exactly as the library reads the geometry back.
TEST_F(PrimitiveColliderTest, SizesAndWorldScaleBecomeTheGeometry)
{
    // Worked numbers: the negative box gives 1 * |-1| / 2 = 0.5 per axis. The sphere takes the
    // largest axis, 0.25 * 3 = 0.75. The default Y capsule has height 1 and radius 0.5, so its
    // cylinder is 1 / 2 - 0.5 = 0 and the floor of 5e-6 applies. The X capsule has its height
    // scaled by x, 5 * 2 = 10, and its radius by the larger of y and z, 0.5 * 3 = 1.5, which
    // leaves 10 / 2 - 1.5 = 3.5.
    const struct
    {
        const char* name;
        const char* className;
        Vector3f scale;
        // Null where the class's default sizes are what the row checks.
        std::function<void(Collider&)> setup;
        PhysicsLib::Geometry expected;
    } rows[] = {
        { "box of negative scale", "BoxCollider", Vector3f(-1, 1, 1), nullptr, PhysicsLib::Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)) },
        { "box of size 0 on x", "BoxCollider", Vector3f(1, 1, 1), [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(0, 1, 3)); },
            PhysicsLib::Geometry::Box(Vector3f(kHalfExtentFloor, 0.5f, 1.5f)) },
        { "sphere on (1, 3, 2)", "SphereCollider", Vector3f(1, 3, 2), [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.25f); },
            PhysicsLib::Geometry::Sphere(0.75f) },
        { "tiny sphere", "SphereCollider", Vector3f(1, 1, 1), [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(1e-9f); },
            PhysicsLib::Geometry::Sphere(1e-5f) },
        { "capsule Y without cylinder", "CapsuleCollider", Vector3f(1, 1, 1), nullptr, PhysicsLib::Geometry::Capsule(0.5f, 5e-6f) },
        { "capsule X scaled", "CapsuleCollider", Vector3f(2, 1, 3),
            [](Collider& c) {
                CapsuleCollider& capsule = static_cast<CapsuleCollider&>(c);
                // Written straight into the field, which refreshes nothing by itself. The two
                // setters after it recompute the geometry and pick up the new axis, so the
                // direction has to come first.
                capsule.m_Direction = 0;
                capsule.SetRadius(0.5f);
                capsule.SetHeight(5.0f);
            },
            PhysicsLib::Geometry::Capsule(1.5f, 3.5f) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Collider& collider = AddScaled(row.className, row.scale);
        if (row.setup)
            row.setup(collider);
        ASSERT_NE(nullptr, collider.GetShape());
        const PhysicsLib::Geometry geometry = collider.GetShape()->getGeometry();
        // The type and all three measures are compared whatever the shape, so a row also fails
        // when a collider builds the wrong kind of geometry.
        EXPECT_EQ(row.expected.type, geometry.type);
        EXPECT_EQ(row.expected.halfExtents, geometry.halfExtents);
        EXPECT_EQ(row.expected.radius, geometry.radius);
        EXPECT_EQ(row.expected.halfHeight, geometry.halfHeight);
    }
}

// A negative scale warns once at the next fixed step however often it is
// computed; building the shape anew posts nothing (the old shape is gone
// first); a destroyed box leaves no pending record.
TEST_F(PrimitiveColliderTest, NegativeBoxScaleWarnsOnceAtTheNextFixedStep)
{
    // Opened before the first scale change, because the counts below are totals over the whole
    // test.
    LogCapture capture;
    BoxCollider& box = static_cast<BoxCollider&>(AddScaled("BoxCollider", Vector3f(1, 1, 1)));
    Transform& transform = *box.GetGameObject()->FindTransform();
    // Both changes compute a negative geometry before any step runs. The shape follows the last
    // one at once, 1 * |-3| / 2 = 1.5 on x, while the two computations together may yield a single
    // message.
    transform.SetLocalScale(Vector3f(-2, 1, 1));
    transform.SetLocalScale(Vector3f(-3, 1, 1));
    EXPECT_EQ(Vector3f(1.5f, 0.5f, 0.5f), box.GetShape()->getGeometry().halfExtents);
    manager->StepSimulation();
    EXPECT_EQ(1u, CountMessagesStartingWith(capture, kNegativeScaleStart));

    // Without this a repeated message could be swallowed as already logged, and the unchanged
    // total of 1 would prove nothing. The same holds for the clearing further down.
    ClearLogMessageOnceSet();
    box.RecreateShape();
    ASSERT_NE(nullptr, box.GetShape());
    manager->StepSimulation();
    EXPECT_EQ(1u, CountMessagesStartingWith(capture, kNegativeScaleStart));

    ClearLogMessageOnceSet();
    // Leaves a warning waiting for the next step, so that the destruction below has something to
    // take away.
    transform.SetLocalScale(Vector3f(-4, 1, 1));
    // The holder was the last GameObject added. It leaves the fixture's list before it is
    // destroyed, so the list keeps no pointer to it; box and transform must not be used after the
    // next line either.
    gameObjects.pop_back();
    DestroyGameObject(*box.GetGameObject());
    manager->StepSimulation();
    EXPECT_EQ(1u, CountMessagesStartingWith(capture, kNegativeScaleStart));
}

// The half height of the cylinder depends on the radius too: with height 4 it is 4 / 2 - 0.5 =
// 1.5, and after the radius grows to 1 it is 4 / 2 - 1 = 1. A radius setter that replaced only the
// radius would leave a capsule that is too long.
TEST_F(PrimitiveColliderTest, ACapsuleRadiusChangeRebuildsRadiusAndHalfHeight)
{
    CapsuleCollider& capsule = static_cast<CapsuleCollider&>(AddScaled("CapsuleCollider", Vector3f(1, 1, 1)));
    capsule.SetHeight(4.0f);
    EXPECT_EQ(1.5f, capsule.GetShape()->getGeometry().halfHeight);
    capsule.SetRadius(1.0f);
    const PhysicsLib::Geometry geometry = capsule.GetShape()->getGeometry();
    EXPECT_EQ(1.0f, geometry.radius);
    EXPECT_EQ(1.0f, geometry.halfHeight);
    // The capsule lies along its direction: Y turns the library's X axis.
    const Vector3f axis = PhysicsLib::RotateVector(capsule.GetShape()->getActor()->getGlobalPose().q, Vector3f(1, 0, 0));
    // The library's X axis ends up pointing down, not up. A capsule looks the same either way, but
    // the sign pins the direction of the quarter turn.
    EXPECT_NEAR(-1.0f, axis.y, 1e-6f);
}

// The sphere is the body's only shape, so the centre of mass must land exactly on the sphere's
// centre. Shape pose and mass frame are relative to the body and read (0, 2, 0); the bounds are in
// world space, where the body's (5, 0, 0) is added to give (5, 2, 0).
TEST_F(PrimitiveColliderTest, ACenterChangeMovesTheShapeAndTheBodysMassFrame)
{
    GameObject& holder = AddGameObject("Body", { "Transform", "Rigidbody", "SphereCollider" }, nullptr, Vector3f(5, 0, 0));
    SphereCollider& sphere = ComponentOf<SphereCollider>(holder);
    const PhysicsLib::RigidDynamic& actor = *ComponentOf<Rigidbody>(holder).GetActor();
    sphere.SetCenter(Vector3f(0, 2, 0));
    EXPECT_EQ(Vector3f(0, 2, 0), sphere.GetShape()->getLocalPose().p);
    EXPECT_EQ(Vector3f(0, 2, 0), actor.getCMassLocalPose().p);
    const AABB bounds = sphere.GetBounds();
    EXPECT_EQ(Vector3f(5, 2, 0), bounds.m_Center);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), bounds.m_Extent);
}

// Added to a GameObject with a renderer, each class fits the renderer's
// bounds and the live shape takes the fitted values; without bounds the
// reset values stay. A box on a static-batch renderer warns.
TEST_F(PrimitiveColliderTest, ContextualResetFitsTheRendererBounds)
{
    // Declared outside the loop so that it outlives both passes; the holders name its renderer
    // class when they are created.
    PhysicsTestRendererModule rendererModule;
    const AABB rendererBounds(Vector3f(1, 2, 3), Vector3f(1, 2, 0.5f));
    for (const bool withBounds : { true, false })
    {
        SCOPED_TRACE(withBounds ? "with bounds" : "without bounds");
        LogCapture capture;
        GameObject& holder = AddGameObject("Holder", { "Transform", "PhysicsTestRenderer" });
        PhysicsTestRenderer& renderer = ComponentOf<PhysicsTestRenderer>(holder);
        // Bounds with no extent count as no bounds, even though their centre is not zero. The
        // centre is kept at (1, 2, 3) to show that it is not taken over in that case.
        renderer.localBounds = withBounds ? rendererBounds : AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0));
        renderer.staticBatch = true;
        // The fit happens while the colliders are being added, so the renderer's bounds and batch
        // flag must be set before this line.
        AddComponentsByName(holder, { "BoxCollider", "SphereCollider", "CapsuleCollider" });
        const BoxCollider& box = ComponentOf<BoxCollider>(holder);
        const SphereCollider& sphere = ComponentOf<SphereCollider>(holder);
        const CapsuleCollider& capsule = ComponentOf<CapsuleCollider>(holder);
        const Vector3f center = withBounds ? Vector3f(1, 2, 3) : Vector3f(0, 0, 0);
        // The box size is twice the extent, (1, 2, 0.5) * 2 = (2, 4, 1). The sphere takes the
        // largest extent, 2. The capsule stands along Y with the larger of x and z as its radius,
        // 1, and twice the y extent as its height, 4.
        EXPECT_EQ(withBounds ? Vector3f(2, 4, 1) : Vector3f(1, 1, 1), box.m_Size);
        EXPECT_EQ(box.m_Size * 0.5f, box.GetShape()->getGeometry().halfExtents);
        EXPECT_EQ(center, box.m_Center);
        EXPECT_EQ(center, box.GetShape()->getActor()->getGlobalPose().p);
        EXPECT_EQ(withBounds ? 2.0f : 0.5f, sphere.m_Radius);
        EXPECT_EQ(sphere.m_Radius, sphere.GetShape()->getGeometry().radius);
        EXPECT_EQ(center, sphere.m_Center);
        EXPECT_EQ(withBounds ? 1.0f : 0.5f, capsule.m_Radius);
        EXPECT_EQ(withBounds ? 4.0f : 1.0f, capsule.m_Height);
        EXPECT_EQ(1, capsule.m_Direction);
        EXPECT_EQ(center, capsule.m_Center);
        // The static-batch warning is deferred as well and reaches the log only with this step.
        // The renderer is flagged as batched in both passes, so the count of 0 without bounds
        // shows that the warning depends on a successful fit.
        manager->StepSimulation();
        EXPECT_EQ(withBounds ? 1u : 0u, CountMessagesStartingWith(capture, kStaticBatchStart));
    }
}

// Loading (an awake with values already stored) creates no shape while the
// collider is disabled; the base's create-if-active does once enabled.
TEST_F(PrimitiveColliderTest, ReappliedValuesAfterLoadingCreateNoShape)
{
    GameObject& holder = AddGameObject("Holder", { "Transform", "BoxCollider" });
    BoxCollider& box = ComponentOf<BoxCollider>(holder);
    box.SetEnabled(false);
    // Stored directly, as loading would do, so that AwakeAfterLoad is the first code to act on the
    // new size.
    box.m_Size = Vector3f(2, 2, 2);
    box.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(nullptr, box.GetShape());
    box.SetEnabled(true);
    ASSERT_NE(nullptr, box.GetShape());
    // Size 2 halves to 1, which shows that the shape was built from the loaded value and not from
    // the default size of 1.
    EXPECT_EQ(Vector3f(1, 1, 1), box.GetShape()->getGeometry().halfExtents);
}

// Fills one object, has it read back into new ones and checks each result. Every fill function
// must call FillBase, since the three base fields are checked here for all classes.
template<class T>
void ExpectRoundTrip(const std::function<void(T&)>& fill, const std::function<void(T&)>& check)
{
    T* source = ProduceForTest<T>();
    source->Reset();
    fill(*source);
    // Each read gets a newly reset object, so a field that one way of reading misses shows its
    // default and not a value left over from the read before.
    const std::function<void(const std::function<void(T&)>&)> fresh = [](const auto& run) {
        T* target = ProduceForTest<T>();
        target->Reset();
        run(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<T>(*source, fresh, [&](T& read) {
        EXPECT_EQ(1234, read.GetMaterial().GetInstanceID());
        EXPECT_TRUE(read.GetIsTrigger());
        EXPECT_FALSE(read.GetEnabled());
        check(read);
    });
    DestroySingleObject(source);
}

// The material is only a reference by instance ID; this test creates no material with that ID, and
// the comparison needs none.
template<class T>
void FillBase(T& collider)
{
    collider.SetMaterial(PPtr<PhysicMaterial>(1234));
    collider.SetIsTrigger(true);
    collider.SetEnabled(false);
}

TEST(PrimitiveColliderStored, EveryKindReadsEveryField)
{
    ExpectRoundTrip<BoxCollider>([](BoxCollider& box) { FillBase(box); box.m_Size = Vector3f(1, 2, 3); box.m_Center = Vector3f(4, 5, 6); },
        [](BoxCollider& box) { EXPECT_EQ(Vector3f(1, 2, 3), box.m_Size); EXPECT_EQ(Vector3f(4, 5, 6), box.m_Center); });
    ExpectRoundTrip<SphereCollider>([](SphereCollider& sphere) { FillBase(sphere); sphere.m_Radius = 7; sphere.m_Center = Vector3f(4, 5, 6); },
        [](SphereCollider& sphere) { EXPECT_EQ(7.0f, sphere.m_Radius); EXPECT_EQ(Vector3f(4, 5, 6), sphere.m_Center); });
    ExpectRoundTrip<CapsuleCollider>(
        [](CapsuleCollider& capsule) {
            FillBase(capsule);
            capsule.m_Radius = 2;
            capsule.m_Height = 9;
            capsule.m_Direction = 2;
            capsule.m_Center = Vector3f(4, 5, 6);
        },
        [](CapsuleCollider& capsule) {
            EXPECT_EQ(2.0f, capsule.m_Radius);
            EXPECT_EQ(9.0f, capsule.m_Height);
            EXPECT_EQ(2, capsule.m_Direction);
            EXPECT_EQ(Vector3f(4, 5, 6), capsule.m_Center);
        });

    // The name lists are compared in order, so swapping two transfers fails as much as a missing
    // or renamed field. A deliberate change of a stored layout has to be repeated here.
    const struct
    {
        Object* object;
        int32_t version;
        std::vector<std::string> fields;
    } layouts[] = {
        { ProduceForTest<BoxCollider>(), 2, { "m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled", "m_Size", "m_Center" } },
        { ProduceForTest<SphereCollider>(), 2, { "m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled", "m_Radius", "m_Center" } },
        { ProduceForTest<CapsuleCollider>(), 1,
            { "m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled", "m_Radius", "m_Height", "m_Direction", "m_Center" } },
    };
    for (const auto& layout : layouts)
    {
        TypeTree tree;
        GenerateTypeTree(*layout.object, tree, 0);
        EXPECT_EQ(layout.version, tree.Root().GetNode().m_Version);
        EXPECT_EQ(layout.fields, TypeTreeChildNames(tree.Root()));
        // Both bits of the mask must be set; the other flags are ignored.
        EXPECT_EQ(0x101u, FindTypeTreeChild(tree.Root(), "m_Enabled").GetNode().m_MetaFlag & 0x101u);
        DestroySingleObject(layout.object);
    }
}

// Older box data kept half the size as "m_Extents".
TEST(PrimitiveColliderStored, OldBoxExtentsLoadAsTwiceTheSize)
{
    BoxCollider* source = ProduceForTest<BoxCollider>();
    source->Reset();
    source->m_Size = Vector3f(1, 2, 3);
    source->m_Center = Vector3f(7, 8, 9);
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*source, written, 0);
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    // The written bytes stay as they are and only their description changes: version 1, and m_Size
    // renamed to m_Extents. The stored (1, 2, 3) is then taken as half a size and doubles to (2,
    // 4, 6), while m_Center passes through unchanged.
    tree.m_Nodes[0].m_Version = 1;
    // Looked up before the renaming, because the search goes by the old name.
    const int32_t size = FindTypeTreeChild(tree.Root(), "m_Size").GetNode().m_Index;
    tree.m_Nodes[size].m_FieldNameOffset = tree.InternString("m_Extents");
    BoxCollider* read = ProduceForTest<BoxCollider>();
    read->Reset();
    SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
    EXPECT_EQ(Vector3f(2, 4, 6), read->m_Size);
    EXPECT_EQ(Vector3f(7, 8, 9), read->m_Center);
    DestroySingleObject(source);
    DestroySingleObject(read);
}
}

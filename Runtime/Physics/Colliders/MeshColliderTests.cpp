// The mesh collider: shared or own physics meshes, the concave rules, the
// mesh's collision data and what its messages do to the collider.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/Library/SceneQuery.h"
#include "Runtime/Physics/PhysicsMeshTestSupport.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Only the first line of each warning, since the posted message goes on with advice and the mesh's
// name. CountStartingWith compares the start alone.
const char* const kConcaveBodyStart = "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Tarvo 5.";
const char* const kConcaveTriggerStart = "Non-convex MeshCollider cannot be used as a trigger in Tarvo 5.";
const char* const kUnreadableText = "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.";

class MeshColliderTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
        MakeTarvoTestCube(*cube);
    }

    // A GameObject (under parent when given) with a mesh collider over the
    // cube; extra classes are added before the collider.
    MeshCollider& AddCollider(const Vector3f& scale = Vector3f(1, 1, 1), GameObject* parent = nullptr, std::initializer_list<const char*> before = {},
        bool convex = false)
    {
        const Vector3f position = parent != nullptr ? parent->FindTransform()->GetPosition() : Vector3f(0, 0, 0);
        GameObject& holder = AddGameObject("tarvo_holder", {"Transform"}, parent, position);
        holder.FindTransform()->SetLocalScale(scale);
        // Added before the collider so that a Rigidbody, for example, is already there when the
        // mesh is set and the shape is attempted.
        if (before.size() != 0)
            AddComponentsByName(holder, before);
        AddComponentsByName(holder, {"MeshCollider"});
        MeshCollider& collider = ComponentOf<MeshCollider>(holder);
        // Written directly, before there is a mesh, so that SetSharedMesh makes the first build
        // with the wanted kind and no concave attempt leaves a message in the log.
        collider.m_Convex = convex;
        collider.SetSharedMesh(cube->GetInstanceID());
        return collider;
    }

    static size_t CountStartingWith(const LogCapture& capture, const char* start)
    {
        size_t count = 0;
        // A search with rfind from position 0 can only match at index 0, which makes it a prefix
        // test.
        for (const CapturedLogMessage& message : capture.GetMessages())
            count += message.message.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    static PhysicsLib::RaycastBuffer Cast(const Vector3f& from, const Vector3f& direction)
    {
        PhysicsLib::RaycastBuffer hit;
        GetPhysicsScene()->raycast(from, direction, 100.0f, hit, PhysicsLib::kHitDefault);
        return hit;
    }

    // Declared before the cube, so it is constructed first and destroyed last; the mesh is gone
    // before the physics module is.
    TarvoScopedPhysicsModule module;
    TarvoTestMesh cube{"tarvo_cube"};
};

// Runs each transform through the choice in GetPhysicsMesh, then casts a ray to show that the
// resulting surface lies where it should and faces outwards.
TEST_F(MeshColliderTest, AxisScalesShareTheMeshAndOtherTransformsCookTheirOwn)
{
    // The cube reaches 0.5 from its centre, so a Z scale of 3 gives a half depth of 1.5. The
    // skewed row turns the holder's parent by 0.7 radians about Z (the quaternion takes half the
    // angle) inside a grandparent stretched along Y. That shears X against Y but leaves the depth
    // at 0.5.
    const struct
    {
        const char* name;
        Vector3f scale;
        Quaternionf parentRotation;
        Vector3f parentScale;
        bool shared;
        float halfDepth;  // along Z
    } rows[] = {
        {"uniform", Vector3f(2, 2, 2), Quaternionf(), Vector3f(1, 1, 1), true, 1.0f},
        {"along the axes", Vector3f(1, 2, 3), Quaternionf(), Vector3f(1, 1, 1), true, 1.5f},
        {"skewed by a rotated parent", Vector3f(1, 1, 1), Quaternionf(0.0f, 0.0f, std::sin(0.35f), std::cos(0.35f)), Vector3f(1, 3, 1), false, 0.5f},
        {"mirrored", Vector3f(-1, 2, 1), Quaternionf(), Vector3f(1, 1, 1), false, 0.5f},
    };
    float x = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Rows stand 20 units apart along X, so a ray along Z meets only the collider of its own
        // row.
        x += 20.0f;
        GameObject& parent = AddGameObject("tarvo_parent", {"Transform"}, nullptr, Vector3f(x, 0, 0));
        parent.FindTransform()->SetLocalScale(row.parentScale);
        GameObject& middle = AddGameObject("tarvo_middle", {"Transform"}, &parent, Vector3f(x, 0, 0));
        middle.FindTransform()->SetLocalRotation(row.parentRotation);
        MeshCollider& collider = AddCollider(row.scale, &middle);
        ASSERT_NE(nullptr, collider.GetShape());
        EXPECT_EQ(row.shared, collider.UsesSharedMesh());
        const PhysicsLib::Geometry geometry = collider.GetShape()->getGeometry();
        // This tells something for shared rows only, where the geometry must hold the very mesh
        // cached on the cube; an own mesh is compared with itself.
        EXPECT_EQ(row.shared ? cube->GetCollisionData().GetSharedTriangleMesh(*cube) : geometry.triangleMesh, geometry.triangleMesh);
        if (row.shared)
        {
            EXPECT_EQ(row.scale, geometry.meshScale);
        }
        // Seen from outside, every face still faces out: the near face is hit,
        // not the far one's inside.
        const Vector3f centre = collider.GetBounds().m_Center;
        const PhysicsLib::RaycastBuffer hit = Cast(centre + Vector3f(0, 0, -20), Vector3f(0, 0, 1));
        ASSERT_TRUE(hit.hasBlock);
        // The ray starts 20 units before the centre. For the mirrored row the near face is at 20 -
        // 0.5 = 19.5; if mirroring had turned the faces inside out, the far face would be hit at
        // 20.5 instead.
        EXPECT_NEAR(20.0f - row.halfDepth, hit.block.distance, 1e-4f);
        EXPECT_NEAR(-1.0f, hit.block.normal.z, 1e-4f);
        EXPECT_EQ(collider.GetShape(), hit.block.shape);
    }
}

TEST_F(MeshColliderTest, OwnCookingNeedsAReadableMeshAndInflationCooksItsOwn)
{
    // The shared mesh, cooked while readable, serves an axis-scaled
    // collider afterwards; a mirrored one needs to cook.
    ASSERT_NE(nullptr, cube->GetCollisionData().GetSharedTriangleMesh(*cube));
    cube->SetIsReadable(false);
    LogCapture capture(LogCapture::kAllowErrors);
    // The negative X scale makes NeedsBakedScale true, and GetPhysicsMesh then stops at the
    // readable check with an error and no mesh.
    MeshCollider& mirrored = AddCollider(Vector3f(-1, 1, 1));
    EXPECT_EQ(nullptr, mirrored.GetShape());
    EXPECT_TRUE(capture.ExpectMessage(kUnreadableText, kLogTypeError));
    MeshCollider& plain = AddCollider(Vector3f(1, 2, 1));
    EXPECT_NE(nullptr, plain.GetShape());
    // Readable again, because the inflated hull below has to be cooked from the mesh's data.
    cube->SetIsReadable(true);

    MeshCollider& inflated = AddCollider(Vector3f(1, 1, 1), nullptr, {}, true);
    ASSERT_TRUE(inflated.UsesSharedMesh());
    inflated.m_InflateMesh = true;
    // The flag already is true; the call serves to run Create, which picks up m_InflateMesh.
    inflated.SetConvex(true);
    ASSERT_NE(nullptr, inflated.GetShape());
    EXPECT_FALSE(inflated.UsesSharedMesh());
    EXPECT_EQ(PhysicsLib::kGeometryConvexMesh, inflated.GetShape()->getGeometry().type);
}

TEST_F(MeshColliderTest, AConcaveMeshNeedsAKinematicBody)
{
    LogCapture capture(LogCapture::kAllowErrors);
    MeshCollider& collider = AddCollider(Vector3f(1, 1, 1), nullptr, {"Rigidbody"});
    EXPECT_EQ(nullptr, collider.GetShape());
    // The refusal is posted as a deferred warning, so nothing is logged until the simulation
    // steps.
    EXPECT_EQ(0u, CountStartingWith(capture, kConcaveBodyStart));
    manager->StepSimulation();
    // A second step shows that the warning is logged once and not again on each step.
    manager->StepSimulation();
    ASSERT_EQ(1u, CountStartingWith(capture, kConcaveBodyStart));
    for (const CapturedLogMessage& message : capture.GetMessages())
        if (message.message.rfind(kConcaveBodyStart, 0) == 0)
        {
            EXPECT_EQ(kLogTypeError, message.type);
            EXPECT_NE(std::string::npos, message.message.find(" Mesh name \"tarvo_cube\""));
        }
    Rigidbody& body = ComponentOf<Rigidbody>(*collider.GetGameObject());
    // The refused collider was still linked to the body, and so the body can build the shape when
    // it turns kinematic, with no call on the collider itself.
    body.SetIsKinematic(true);
    ASSERT_NE(nullptr, collider.GetShape());
    // The shape must sit on the body's actor, not on a static actor of its own.
    EXPECT_EQ(body.GetActor(), collider.GetShape()->getActor());
}

TEST_F(MeshColliderTest, ConcaveTriggersAreRefused)
{
    LogCapture capture(LogCapture::kAllowErrors);
    MeshCollider& concave = AddCollider();
    concave.SetIsTrigger(true);
    EXPECT_FALSE(concave.GetIsTrigger());
    EXPECT_TRUE(capture.ExpectMessage("Triggers on concave MeshColliders are not supported", kLogTypeError));

    MeshCollider& convex = AddCollider(Vector3f(1, 1, 1), nullptr, {}, true);
    convex.SetIsTrigger(true);
    // The other order of the same conflict: the trigger flag is already set, so it is the change
    // to concave that is refused and the flag stays convex.
    convex.SetConvex(false);
    EXPECT_TRUE(convex.GetConvex());
    EXPECT_TRUE(capture.ExpectMessage("Triggers on concave MeshColliders are not supported", kLogTypeError));

    // Data that holds a concave trigger gets no shape and its warning.
    convex.m_Convex = false;
    // Create is called directly because the setters would refuse this state. m_IsTrigger is still
    // true from above, and with no Rigidbody present the trigger rule is the one that applies.
    convex.Create(nullptr);
    EXPECT_EQ(nullptr, convex.GetShape());
    manager->StepSimulation();
    EXPECT_EQ(1u, CountStartingWith(capture, kConcaveTriggerStart));
}

TEST_F(MeshColliderTest, AZeroScaleAxisGivesAShapeOnlyOnceTheScaleIsValid)
{
    LogCapture capture(LogCapture::kAllowErrors);
    MeshCollider& collider = AddCollider(Vector3f(1, 0, 1));
    EXPECT_EQ(nullptr, collider.GetShape());
    // The failed attempt must not leave an empty static actor in the scene.
    EXPECT_EQ(0u, GetPhysicsScene()->getNbActors(PhysicsLib::kActorTypeStatic));
    // The scale change reaches TransformChanged, which finds no shape and tries again; neither the
    // mesh nor the collider is set anew.
    collider.GetGameObject()->FindTransform()->SetLocalScale(Vector3f(1, 1, 1));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(1u, GetPhysicsScene()->getNbActors(PhysicsLib::kActorTypeStatic));
}

TEST_F(MeshColliderTest, CollisionDataIsCookedOnceAndMadeStaleByEdits)
{
    MeshCollisionData& data = cube->GetCollisionData();
    EXPECT_FALSE(data.IsDirty());
    MakeTarvoTestCube(*cube);
    // An edit makes the data stale only if there is a cooked mesh it could disagree with.
    EXPECT_FALSE(data.IsDirty());  // nothing cooked yet

    PhysicsLib::ConvexMesh* convex = data.GetSharedConvexMesh(*cube);
    ASSERT_NE(nullptr, convex);
    // The second request returns the same pointer, so the hull was kept and not cooked again.
    EXPECT_EQ(convex, data.GetSharedConvexMesh(*cube));
    MeshCollider& collider = AddCollider(Vector3f(1, 1, 1), nullptr, {}, true);
    EXPECT_TRUE(collider.UsesSharedMesh());
    EXPECT_EQ(convex, collider.GetShape()->getGeometry().convexMesh);

    MakeTarvoTestCube(*cube);
    // The edit has two effects: the cached hull is stale, and the collider, as a user of the mesh,
    // has m_MeshModified set. The second lets SetSharedMesh go past its early return, and the
    // first sends GetPhysicsMesh down the path that cooks an own mesh.
    EXPECT_TRUE(data.IsDirty());
    // The modified mesh makes the same mesh rebuild, now with its own copy.
    collider.SetSharedMesh(cube->GetInstanceID());
    EXPECT_FALSE(collider.UsesSharedMesh());
    EXPECT_NE(convex, collider.GetShape()->getGeometry().convexMesh);
    // Create cleared m_MeshModified, so a further call with the same ID returns at once and the
    // shape pointer stays the same.
    PhysicsLib::Shape* before = collider.GetShape();
    collider.SetSharedMesh(cube->GetInstanceID());
    EXPECT_EQ(before, collider.GetShape());

    // Destroying the mesh takes the collider's shape with it.
    DestroySingleObject(cube.mesh);
    // The mesh was destroyed by hand, so the fixture's holder must not keep pointing at it.
    cube.mesh = nullptr;
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, UsageFlagsPrebakeTheSharedMeshes)
{
    LogCapture capture(LogCapture::kAllowErrors);
    // The flags are bits: 2 asks for the convex mesh and 4 for the triangle mesh, so 0 prebakes
    // neither and 6 both.
    for (int32_t flags : {0, 2, 4, 6})
    {
        TarvoTestMesh mesh;
        MakeTarvoTestCube(*mesh);
        mesh->SetMeshUsageFlags(flags);
        // Prebaking happens in this call, so the flags have to be set before it and the mesh made
        // unreadable only after it.
        mesh->AwakeAfterLoadThreaded();
        // Unreadable, the mesh can no longer be cooked: only prebaked meshes exist.
        mesh->SetIsReadable(false);
        MeshCollisionData& data = mesh->GetCollisionData();
        EXPECT_EQ((flags & 2) != 0, data.GetSharedConvexMesh(*mesh) != nullptr) << flags;
        EXPECT_EQ((flags & 4) != 0, data.GetSharedTriangleMesh(*mesh) != nullptr) << flags;
    }
}

TEST_F(MeshColliderTest, FaceIndicesCountTrianglesAcrossSubmeshesAndStrips)
{
    TarvoTestMesh mesh;
    const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 1), Vector3f(2, 0, 0), Vector3f(2, 0, 1)};
    mesh->SetVertices(points, 6);
    mesh->SetSubMeshCount(2, false);
    // The first submesh has 6 indices, which make triangles 0 and 1. The strip's 4 indices make
    // two more: 2 from points 1, 2, 4 and 3 from points 2, 4, 5.
    const uint16_t first[] = {0, 2, 1, 0, 3, 2};
    const uint16_t strip[] = {1, 2, 4, 5};
    mesh->SetIndices(first, 6, 0, kPrimitiveTriangles);
    mesh->SetIndices(strip, 4, 1, kPrimitiveTriangleStrip);
    GameObject& holder = AddGameObject("tarvo_holder", {"Transform", "MeshCollider"});
    MeshCollider& collider = ComponentOf<MeshCollider>(holder);
    collider.SetSharedMesh(mesh->GetInstanceID());
    ASSERT_NE(nullptr, collider.GetShape());
    PhysicsLib::RaycastBuffer hit;
    // The strip's two triangles share the edge x + z = 2. The ray comes down at x 1.8 and z 0.5, a
    // sum of 2.3, so it lands on the outer one, face 3. Hitting both sides keeps the result
    // independent of the winding.
    GetPhysicsScene()->raycast(Vector3f(1.8f, 5, 0.5f), Vector3f(0, -1, 0), 100.0f, hit, PhysicsLib::kHitDefault | PhysicsLib::kHitMeshBothSides);
    ASSERT_TRUE(hit.hasBlock);
    EXPECT_EQ(3u, hit.block.faceIndex);
    // The mesh is local to this test while the holder lives on, so the shape is let go before the
    // mesh is destroyed.
    collider.ReleaseShape();
}

TEST_F(MeshColliderTest, SkinWidthsStayWithinTheirRange)
{
    MeshCollider& collider = AddCollider(Vector3f(1, 1, 1), nullptr, {}, true);
    const struct
    {
        // Zero, negative and NaN widths all rise to the smallest value and infinity falls to the
        // largest. Each row is tried through the setter and then as a raw field value that
        // CheckConsistency must repair.
        float given, kept;
    } rows[] = {{0.5f, 0.5f}, {0.0f, 1e-20f}, {-1.0f, 1e-20f}, {NAN, 1e-20f}, {INFINITY, 3.4028233e38f}};
    for (const auto& row : rows)
    {
        collider.SetSkinWidth(row.given);
        EXPECT_EQ(row.kept, collider.GetSkinWidth()) << row.given;
        collider.m_SkinWidth = row.given;
        collider.CheckConsistency();
        EXPECT_EQ(row.kept, collider.GetSkinWidth()) << row.given;
    }
    // An inflated hull cooks again for a new skin width.
    collider.m_InflateMesh = true;
    // Set before SetConvex because the last row left the largest width in the field, and a hull
    // cooked now would be inflated by that.
    collider.SetSkinWidth(0.05f);
    collider.SetConvex(true);
    const float thin = collider.GetBounds().m_Extent.x;
    collider.SetSkinWidth(0.1f);
    // Going from 0.05 to 0.1 should move each side out by about 0.05; the test asks for more than
    // 0.04 to leave room for cooking tolerance.
    EXPECT_GT(collider.GetBounds().m_Extent.x, thin + 0.04f);
}

TEST(MeshColliderStored, VersionTwoFieldsAndTheMeshReference)
{
    MeshCollider* collider = ProduceForTest<MeshCollider>();
    TypeTree tree;
    GenerateTypeTree(*collider, tree, 0);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    // The base collider's four fields come first, then the four that Transfer adds, in the order
    // of its calls.
    const std::vector<std::string> fields = {"m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled", "m_Convex", "m_InflateMesh", "m_SkinWidth", "m_Mesh"};
    EXPECT_EQ(fields, TypeTreeChildNames(tree.Root()));
    EXPECT_EQ(std::string("PPtr<Mesh>"), FindTypeTreeChild(tree.Root(), "m_Mesh").Type());
    DestroySingleObject(collider);
}

}

// Collision data taken from meshes, cooking and the physics meshes made
// from it, and the stream cooking writes into.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Cooking/MemoryStream.h"
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/Library/SceneQuery.h"
#include "Runtime/Physics/PhysicsMeshTestSupport.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A 4 x 4 square at y = 0 facing up: corners 0-3 and a duplicate of
// corner 0 (vertex 4) used by the second triangle.
void MakeFloor(Mesh& mesh)
{
    const Vector3f points[] = {Vector3f(-2, 0, -2), Vector3f(2, 0, -2), Vector3f(2, 0, 2), Vector3f(-2, 0, 2), Vector3f(-2, 0, -2)};
    const uint16_t triangles[] = {0, 2, 1, 4, 3, 2};
    mesh.SetVertices(points, 5);
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
}

void MakeSphereCloud(Mesh& mesh, int count)
{
    std::vector<Vector3f> points;
    for (int i = 0; i < count; ++i)
    {
        const float y = 1.0f - 2.0f * (i + 0.5f) / count;
        const float r = std::sqrt(1.0f - y * y);
        points.push_back(Vector3f(std::cos(2.39996323f * i) * r, y, std::sin(2.39996323f * i) * r));
    }
    const uint16_t triangle[] = {0, 1, 2};
    mesh.SetVertices(points.data(), uint32_t(points.size()));
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
}

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

class MeshCookingTest : public PhysicsWorldTest
{
protected:
    void TearDown() override
    {
        for (PhysicsLib::RigidActor* actor : meshActors)
            actor->release();
        PhysicsWorldTest::TearDown();
    }

    // A static actor over the triangle mesh (its reference handed over).
    void AddFloorActor(void* mesh, const Vector3f& position)
    {
        PhysicsLib::TriangleMesh* triangles = static_cast<PhysicsLib::TriangleMesh*>(mesh);
        PhysicsLib::RigidStatic* actor = GetPhysicsSDK()->createRigidStatic(PhysicsLib::Pose{Quaternionf(), position});
        actor->createShape(PhysicsLib::Geometry::Triangles(triangles, Vector3f(1, 1, 1)), *GetDefaultPhysicsMaterial());
        GetPhysicsScene()->addActor(*actor);
        triangles->release();
        meshActors.push_back(actor);
    }

    static PhysicsLib::RaycastBuffer CastDown(const Vector3f& from)
    {
        PhysicsLib::RaycastBuffer hit;
        GetPhysicsScene()->raycast(from, Vector3f(0, -1, 0), 100.0f, hit, PhysicsLib::kHitDefault);
        return hit;
    }

    std::vector<PhysicsLib::RigidActor*> meshActors;
};

TEST(MemoryStream, GrowsInStepsAndReadsOnlyWrittenBytes)
{
    MemoryStream stream;
    std::vector<uint8_t> source(5000, 7);
    EXPECT_EQ(5000u, stream.write(source.data(), 5000));
    EXPECT_EQ(10000u, stream.GetCapacity());
    EXPECT_EQ(3u, stream.write(source.data(), 3));
    EXPECT_EQ(10000u, stream.GetCapacity());

    MemoryStream small;
    small.write(source.data(), 10);
    EXPECT_EQ(4096u, small.GetCapacity());
    // The bytes past the written length were never written: none are read.
    std::vector<uint8_t> out(100, 0);
    EXPECT_EQ(6u, small.read(out.data(), 6));
    EXPECT_EQ(4u, small.read(out.data(), 100));
    EXPECT_EQ(0u, small.read(out.data(), 100));
}

TEST_F(MeshCookingTest, ExtractionRefusesWhatItCannotCookWithTheMeshNamed)
{
    const std::string named = " Mesh name \"tarvo_mesh\"";
    const struct
    {
        const char* name;
        std::function<void(Mesh&)> make;
        const char* message;  // null: no message
    } cases[] = {
        {"no vertices", [](Mesh&) {}, nullptr},
        {"unreadable", [](Mesh& m) { MakeFloor(m); m.SetIsReadable(false); },
            "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible."},
        {"non-finite vertex",
            [](Mesh& m) {
                MakeFloor(m);
                Vector3f points[5] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, std::numeric_limits<float>::infinity(), 0), Vector3f(), Vector3f()};
                m.SetVertices(points, 5);
            },
            "Failed extracting collision mesh because vertex at index 2 contains a non-finite value (0.000000, inf, 0.000000)."},
        {"submesh without indices", [](Mesh& m) { MakeFloor(m); m.SetSubMeshCount(2, false); }, "Failed getting triangles. Submesh 1 has no indices."},
        {"quads",
            [](Mesh& m) {
                MakeFloor(m);
                const uint16_t quad[] = {0, 1, 2, 3};
                m.SetIndices(quad, 4, 0, kPrimitiveQuads);
            },
            "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or "
            "\"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings."},
        {"lines",
            [](Mesh& m) {
                MakeFloor(m);
                const uint16_t line[] = {0, 1};
                m.SetIndices(line, 2, 0, kPrimitiveLines);
            },
            "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either \"TriangleStrip\" or "
            "\"Triangles\"."},
        {"index past the vertices",
            [](Mesh& m) {
                MakeFloor(m);
                ChannelFormat formats[kVertexChannelCount];
                m.GetVertexData().GetChannelFormats(formats);
                uint32_t streams[kVertexStreamCount];
                m.GetStreamLayout(streams);
                m.ResizeVertices(4, m.GetVertexData().GetChannelMask(), 0, formats, streams);
            },
            "Failed extracting collision mesh because submesh 0 has index 4 at or past the vertex count 4."},
    };
    for (const auto& c : cases)
    {
        TarvoTestMesh mesh;
        c.make(*mesh);
        LogCapture capture(LogCapture::kAllowErrors);
        dynamic_array<Vector3f> vertices;
        dynamic_array<uint16_t> indices, remap;
        EXPECT_FALSE(ExtractCollisionData(*mesh, vertices, indices, remap)) << c.name;
        const std::vector<CapturedLogMessage> messages = capture.GetMessages();
        if (c.message == nullptr)
        {
            EXPECT_TRUE(messages.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, messages.size()) << c.name;
        EXPECT_EQ(std::string(c.message) + named, messages[0].message) << c.name;
        EXPECT_EQ(kLogTypeError, messages[0].type);
    }
}

TEST_F(MeshCookingTest, ExtractionConvertsStripsAndWeldsDuplicates)
{
    TarvoTestMesh mesh;
    MakeFloor(*mesh);
    // A strip over the square with a degenerate joint: two triangles.
    const uint16_t strip[] = {0, 1, 3, 2, 2};
    mesh->SetSubMeshCount(2, false);
    mesh->SetIndices(strip, 5, 1, kPrimitiveTriangleStrip);
    dynamic_array<Vector3f> vertices;
    dynamic_array<uint16_t> indices, remap;
    ASSERT_TRUE(ExtractCollisionData(*mesh, vertices, indices, remap));
    EXPECT_EQ(4u, vertices.size());
    ASSERT_EQ(12u, indices.size());
    EXPECT_EQ(0u, remap[4]);
    EXPECT_EQ(0u, indices[3]);  // the duplicate corner now reads corner 0
    const uint16_t expectedStrip[] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expectedStrip[i], indices[6 + i]) << i;
}

TEST_F(MeshCookingTest, ConvexCookingFailsOverTheVertexLimitUnlessInflated)
{
    TarvoTestMesh mesh("tarvo_ball");
    MakeSphereCloud(*mesh, 1000);
    {
        LogCapture capture(LogCapture::kAllowErrors);
        EXPECT_EQ(nullptr, CreatePhysicsMeshFromSource(*mesh, true, false, IdentityMatrix(), 0, 0.01f));
        EXPECT_TRUE(capture.ExpectMessage("Failed to create Convex Mesh from source mesh \"tarvo_ball\". Source mesh is likely have too many smooth "
                                          "surface regions. Please reduce the surface smoothness of the source mesh. Alternatively turn on Inflate "
                                          "Mesh and increase the Skin Width sufficiently for this mesh.",
            kLogTypeError));
        EXPECT_EQ(1u, capture.GetMessages().size());
    }
    const float skinBefore = GetPhysicsCooking()->getParams().skinWidth;
    PhysicsLib::ConvexMesh* inflated = static_cast<PhysicsLib::ConvexMesh*>(CreatePhysicsMeshFromSource(*mesh, true, true, IdentityMatrix(), 0, 0.05f));
    ASSERT_NE(nullptr, inflated);
    EXPECT_LE(inflated->getNbVertices(), 256u);
    EXPECT_EQ(skinBefore, GetPhysicsCooking()->getParams().skinWidth);
    // The skin width pushed the faces out.
    float farthest = 0.0f;
    for (uint32_t i = 0; i < inflated->getNbVertices(); ++i)
        farthest = std::max(farthest, Magnitude(inflated->getVertices()[i]));
    EXPECT_GT(farthest, 1.05f);
    inflated->release();
}

TEST_F(MeshCookingTest, CookedBytesGiveTheSameMeshAsCookingAndCarryThePlatform)
{
    TarvoTestMesh mesh;
    MakeFloor(*mesh);
    dynamic_array<uint8_t> arm, other;
    CookMeshToBytes(*mesh, false, false, true, arm);
    CookMeshToBytes(*mesh, false, false, false, other);
    ASSERT_FALSE(arm.empty());
    ASSERT_EQ(arm.size(), other.size());
    int differing = 0;
    for (size_t i = 0; i < arm.size(); ++i)
        differing += arm[i] != other[i];
    EXPECT_EQ(1, differing);

    AddFloorActor(CreatePhysicsMeshFromSource(*mesh, false, false, IdentityMatrix(), 0, 0.0f), Vector3f(0, 0, 0));
    AddFloorActor(CreatePhysicsMeshFromCookedBytes(false, arm.data(), uint32_t(arm.size())), Vector3f(0, 0, 10));
    for (const Vector3f& at : {Vector3f(1.5f, 5, -1.5f), Vector3f(-1.5f, 5, 1.5f), Vector3f(2.5f, 5, 0)})
    {
        const PhysicsLib::RaycastBuffer cooked = CastDown(at);
        const PhysicsLib::RaycastBuffer read = CastDown(at + Vector3f(0, 0, 10));
        ASSERT_EQ(cooked.hasBlock, read.hasBlock);
        if (!cooked.hasBlock)
            continue;
        EXPECT_EQ(cooked.block.faceIndex, read.block.faceIndex);
        EXPECT_EQ(cooked.block.distance, read.block.distance);
    }
    LogCapture capture(LogCapture::kAllowErrors);
    EXPECT_EQ(nullptr, CreatePhysicsMeshFromCookedBytes(false, arm.data(), uint32_t(arm.size() - 1)));
    EXPECT_EQ(nullptr, CreatePhysicsMeshFromCookedBytes(true, arm.data(), uint32_t(arm.size())));
}

TEST_F(MeshCookingTest, AMirroredCookKeepsTheFacesOutward)
{
    TarvoTestMesh mesh;
    MakeFloor(*mesh);
    Matrix4x4f mirror = IdentityMatrix();
    mirror.Get(0, 0) = -2.0f;
    AddFloorActor(CreatePhysicsMeshFromSource(*mesh, false, false, mirror, kScaleNonUniform | kScaleOddNegative, 0.0f), Vector3f(0, 0, 0));
    // Mirrored without reversing, the floor would face down and a ray from
    // above would pass its back faces.
    const PhysicsLib::RaycastBuffer hit = CastDown(Vector3f(3.5f, 5, 0.5f));
    ASSERT_TRUE(hit.hasBlock);
    EXPECT_NEAR(1.0f, hit.block.normal.y, 1e-5f);
}

}

/*
 * Checks triangle meshes, convex hulls and height fields from their creation through scene queries
 * and simulation. For meshes and hulls, the fixture cooks points into an in-memory stream, and the
 * physics object reads that stream back to build the mesh. Tests then attach it to actors and
 * probe it with rays, sweeps, overlaps or simulation steps. The fixture's lists hold the caller's
 * reference to each mesh made by its helpers, and teardown releases actors before meshes. Other
 * tests corrupt or shorten the cooked bytes and expect a null mesh.
 */
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"
#include "Runtime/Physics/Library/SceneQuery.h"

namespace PhysicsLibTest
{
namespace
{
// One object takes the cooked bytes and then plays them back. Writes append, while reads advance
// position, which is not rewound, so loading the same data twice needs a second stream.
struct TarvoByteStream final : OutputStream, InputStream
{
    uint32_t write(const void* source, uint32_t count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // The subtraction cannot wrap, since position grows only by what was copied. Near the end
        // a read returns fewer bytes than asked, which is how truncated data shows itself to the
        // reader.
        const uint32_t available = static_cast<uint32_t>(bytes.size()) - position;
        const uint32_t copied = count < available ? count : available;
        if (copied == 0)
            return 0; // an empty vector has no data pointer to copy from
        std::memcpy(destination, bytes.data() + position, copied);
        position += copied;
        return copied;
    }
    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};

// A 4 x 4 floor square at y = 0 facing up, as two triangles with a
// degenerate one between them (source triangles 0, 1 and 2).
const Vector3f kFloorPoints[] = {Vector3f(-2, 0, -2), Vector3f(2, 0, -2), Vector3f(2, 0, 2), Vector3f(-2, 0, 2)};
// The corner order makes the normals point up: for 0, 2, 1 the edges are (4, 0, 4) and (4, 0, 0),
// and their cross product is (0, 16, 0).
const uint16_t kFloorTriangles[] = {0, 2, 1, 0, 0, 1, 0, 3, 2};

std::vector<Vector3f> BoxCorners(const Vector3f& half)
{
    std::vector<Vector3f> points;
    // Bits 0, 1 and 2 of i choose the signs of x, y and z, so i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector3f(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    return points;
}

std::vector<Vector3f> SpherePoints(int count, float radius)
{
    std::vector<Vector3f> points;
    const float golden = 2.39996323f;
    for (int i = 0; i < count; ++i)
    {
        const float y = 1.0f - 2.0f * (i + 0.5f) / count;
        const float r = std::sqrt(1.0f - y * y);
        points.push_back(Vector3f(std::cos(golden * i) * r, y, std::sin(golden * i) * r) * radius);
    }
    return points;
}

class MeshTest : public PhysicsLibraryTest
{
protected:
    void SetUp() override
    {
        PhysicsLibraryTest::SetUp();
        cooking = CreateCooking(*foundation, CookingParams(physics->getTolerancesScale()));
    }
    void TearDown() override
    {
        // Actors go first because their shapes hold references to the meshes. The base teardown
        // comes last, as the objects released here were made from its foundation and physics.
        for (RigidActor* actor : actors)
            actor->release();
        actors.clear();
        for (TriangleMesh* mesh : triangleMeshes)
            mesh->release();
        for (ConvexMesh* mesh : convexMeshes)
            mesh->release();
        cooking->release();
        PhysicsLibraryTest::TearDown();
    }

    bool CookTriangles(TarvoByteStream& stream, const Vector3f* points, uint32_t pointCount, const uint16_t* triangles, uint32_t triangleCount,
        uint32_t flags = kMesh16BitIndices)
    {
        TriangleMeshDesc desc;
        desc.points = points;
        desc.pointCount = pointCount;
        desc.triangles = triangles;
        desc.triangleCount = triangleCount;
        desc.flags = flags;
        return cooking->cookTriangleMesh(desc, stream);
    }

    // Returns null when cooking or loading fails, so tests assert on the result. A created mesh is
    // recorded for teardown, and a test that releases it early must take it off the list first.
    TriangleMesh* MakeFloor(uint32_t flags = kMesh16BitIndices)
    {
        TarvoByteStream stream;
        if (!CookTriangles(stream, kFloorPoints, 4, kFloorTriangles, 3, flags))
            return nullptr;
        TriangleMesh* mesh = physics->createTriangleMesh(stream);
        if (mesh != nullptr)
            triangleMeshes.push_back(mesh);
        return mesh;
    }

    // No triangles are supplied; the cooker has to build the hull from the points itself.
    bool CookHull(TarvoByteStream& stream, const std::vector<Vector3f>& points, bool inflate)
    {
        ConvexMeshDesc desc;
        desc.points = points.data();
        desc.pointCount = static_cast<uint32_t>(points.size());
        desc.flags = kConvexComputeConvex | (inflate ? uint32_t(kConvexInflate) : 0u);
        return cooking->cookConvexMesh(desc, stream);
    }

    ConvexMesh* MakeHull(const std::vector<Vector3f>& points, bool inflate = false)
    {
        TarvoByteStream stream;
        if (!CookHull(stream, points, inflate))
            return nullptr;
        ConvexMesh* mesh = physics->createConvexMesh(stream);
        if (mesh != nullptr)
            convexMeshes.push_back(mesh);
        return mesh;
    }

    // kHitUV is part of the default because one test rebuilds hit points from u and v. The block's
    // fields mean something only when hasBlock is set.
    RaycastBuffer CastDown(const Vector3f& from, uint32_t flags = kHitDefault | kHitUV)
    {
        RaycastBuffer hit;
        scene->raycast(from, Vector3f(0, -1, 0), 100.0f, hit, flags);
        return hit;
    }

    Cooking* cooking = nullptr;
    std::vector<TriangleMesh*> triangleMeshes;
    std::vector<ConvexMesh*> convexMeshes;
};

TEST_F(MeshTest, TriangleMeshHitsNameTheSourceTriangleWithItsBarycentrics)
{
    TriangleMesh* floor = MakeFloor();
    ASSERT_NE(nullptr, floor);
    // Three triangles go in and the degenerate one is dropped, leaving two with the remap 0, 2.
    // Hits must therefore report face 2, not 1, for the second cooked triangle.
    ASSERT_EQ(2u, floor->getNbTriangles());
    EXPECT_EQ(2u, floor->getTrianglesRemap()[1]);
    AddStatic(*scene, Geometry::Triangles(floor, Vector3f(1, 1, 1)), Vector3f(0, 1, 0));

    // (1.5, -1.5) lies in triangle 0 (points 0, 2, 1), (-1.5, 1.5) in source triangle 2.
    const struct
    {
        Vector3f from;
        uint32_t face;
    } cases[] = {{Vector3f(1.5f, 5, -1.5f), 0u}, {Vector3f(-1.5f, 5, 1.5f), 2u}};
    for (const auto& c : cases)
    {
        RaycastBuffer hit = CastDown(c.from);
        ASSERT_TRUE(hit.hasBlock);
        EXPECT_EQ(c.face, hit.block.faceIndex);
        EXPECT_NEAR(4.0f, hit.block.distance, 1e-4f);
        EXPECT_NEAR(1.0f, hit.block.normal.y, 1e-5f);
        // The barycentrics rebuild the hit point from the triangle's corners.
        const uint16_t* t = &kFloorTriangles[3 * c.face];
        // u weighs the second corner and v the third. At (1.5, -1.5) they are 0.125 and 0.75,
        // leaving 0.125 for the first, so x = -0.25 + 0.25 + 1.5 = 1.5.
        const Vector3f rebuilt = kFloorPoints[t[0]] * (1 - hit.block.u - hit.block.v) + kFloorPoints[t[1]] * hit.block.u
            + kFloorPoints[t[2]] * hit.block.v;
        EXPECT_NEAR(c.from.x, rebuilt.x, 1e-4f);
        EXPECT_NEAR(c.from.z, rebuilt.z, 1e-4f);
    }
}

TEST_F(MeshTest, BackFacesAreHitOnlyWhenAskedAndFlippingReversesTheFaces)
{
    TriangleMesh* up = MakeFloor();
    TriangleMesh* down = MakeFloor(kMesh16BitIndices | kMeshFlipNormals);
    ASSERT_TRUE(up != nullptr && down != nullptr);
    AddStatic(*scene, Geometry::Triangles(up, Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    AddStatic(*scene, Geometry::Triangles(down, Vector3f(1, 1, 1)), Vector3f(10, 0, 0));
    EXPECT_TRUE(CastDown(Vector3f(0.5f, 5, 0.5f)).hasBlock);
    // The flipped floor shows its back to a ray from above, so the default flags pass through it
    // and kHitMeshBothSides is needed for a hit.
    EXPECT_FALSE(CastDown(Vector3f(10.5f, 5, 0.5f)).hasBlock);
    RaycastBuffer both = CastDown(Vector3f(10.5f, 5, 0.5f), kHitDefault | kHitMeshBothSides);
    ASSERT_TRUE(both.hasBlock);
    EXPECT_NEAR(1.0f, both.block.normal.y, 1e-5f);  // faces the ray
}

TEST_F(MeshTest, MeshScaleStretchesTheSharedMeshPerShape)
{
    TriangleMesh* floor = MakeFloor();
    ASSERT_NE(nullptr, floor);
    // The floor reaches 2 along X, so a scale of 3 takes it to 6 and a ray at 5.5 hits. The
    // unscaled copy stands 20 away in Z, where the same X must miss.
    AddStatic(*scene, Geometry::Triangles(floor, Vector3f(3, 1, 1)), Vector3f(0, 0, 0));
    AddStatic(*scene, Geometry::Triangles(floor, Vector3f(1, 1, 1)), Vector3f(0, -1, 20));
    EXPECT_TRUE(CastDown(Vector3f(5.5f, 5, 0)).hasBlock);
    EXPECT_FALSE(CastDown(Vector3f(5.5f, 5, 20)).hasBlock);
    // One reference is the caller's and one belongs to each of the two shapes.
    EXPECT_EQ(3u, floor->getReferenceCount());
    EXPECT_FALSE(GeometryQuery::getWorldBounds(Geometry::Triangles(floor, Vector3f(3, 1, 1)), Pose(), 1.0f).maximum.x < 6.0f);
}

TEST_F(MeshTest, AShapeKeepsItsMeshAfterTheCallerReleasesIt)
{
    TriangleMesh* floor = MakeFloor();
    ASSERT_NE(nullptr, floor);
    RigidStatic* actor = AddStatic(*scene, Geometry::Triangles(floor, Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    // The list is emptied before the release so that teardown does not release the mesh a second
    // time. From here on the shape's reference alone keeps it alive.
    triangleMeshes.clear();
    floor->release();
    EXPECT_EQ(1u, floor->getReferenceCount());
    EXPECT_TRUE(CastDown(Vector3f(0.5f, 5, 0.5f)).hasBlock);
    // Detaching the shape can drop the last reference, so floor must not be used after this.
    actor->detachShape(*FirstShape(*actor));
}

TEST_F(MeshTest, ABoxComesToRestOnATriangleMeshFloorAndReportsTheContact)
{
    TriangleMesh* floor = MakeFloor();
    ASSERT_NE(nullptr, floor);
    RigidStatic* ground = AddStatic(*scene, Geometry::Triangles(floor, Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    RigidDynamic* box = AddDynamic(*scene, kUnitBox, Vector3f(0.3f, 1.0f, 0.2f));
    Step(*scene, 150);
    // At rest the centre sits half a box above the floor at y = 0; the tolerance leaves room for
    // contact offsets.
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 0.03f);
    bool reported = false;
    // The mesh's shape may be on either side of a contact pair, so both are compared.
    for (const RecordedContact& contact : events.contacts)
        reported |= (contact.shapes[0] == FirstShape(*ground) || contact.shapes[1] == FirstShape(*ground));
    EXPECT_TRUE(reported);
}

TEST_F(MeshTest, SweepsAndOverlapsMeetTheMeshTriangles)
{
    TriangleMesh* floor = MakeFloor();
    ASSERT_NE(nullptr, floor);
    AddStatic(*scene, Geometry::Triangles(floor, Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    SweepBuffer sweep;
    ASSERT_TRUE(scene->sweep(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(-1.5f, 3, 1.5f)}, Vector3f(0, -1, 0), 10.0f, sweep));
    // The sphere's centre starts 3 above the floor and stops one radius short, after 3 - 0.5 =
    // 2.5. At (-1.5, 1.5) it lands within source triangle 2.
    EXPECT_NEAR(2.5f, sweep.block.distance, 1e-3f);
    EXPECT_EQ(2u, sweep.block.faceIndex);
    OverlapHit touches[4];
    OverlapBuffer overlap(touches, 4);
    // With a radius of 0.5, a centre at 0.4 reaches through the floor, while one at 0.6 leaves a
    // gap of 0.1.
    EXPECT_TRUE(scene->overlap(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(0, 0.4f, 0)}, overlap));
    EXPECT_FALSE(scene->overlap(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(0, 0.6f, 0)}, overlap));
    // A triangle mesh cannot be swept or overlapped with.
    EXPECT_FALSE(scene->overlap(Geometry::Triangles(floor, Vector3f(1, 1, 1)), Pose(), overlap));
}

TEST_F(MeshTest, ABoxShapedHullHasTheBoxsMassFrame)
{
    std::vector<Vector3f> points = BoxCorners(Vector3f(0.5f, 1.0f, 1.5f));
    points.push_back(Vector3f(0.1f, 0.2f, 0.3f));  // inside: not a hull vertex
    ConvexMesh* hull = MakeHull(points);
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(8u, hull->getNbVertices());
    // The hull's half width of 0.5 is doubled by the scale, matching the box's half extents of 1,
    // 1 and 1.5. At mass 3, a solid box of that size has inertia 3.25 about x and y and 2 about z.
    RigidDynamic* fromHull = AddDynamic(*scene, Geometry::Convex(hull, Vector3f(2, 1, 1)), Vector3f(0, 10, 0));
    RigidDynamic* fromBox = AddDynamic(*scene, Geometry::Box(Vector3f(1.0f, 1.0f, 1.5f)), Vector3f(10, 10, 0));
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*fromHull, 3.0f));
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*fromBox, 3.0f));
    const Vector3f a = fromHull->getMassSpaceInertiaTensor(), b = fromBox->getMassSpaceInertiaTensor();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(b[i], a[i], 1e-4f * b[i]);
    EXPECT_NEAR(0.0f, fromHull->getCMassLocalPose().p.y, 1e-5f);
}

TEST_F(MeshTest, AHullFallsOntoABoxAndRestsOnItsFace)
{
    ConvexMesh* hull = MakeHull(BoxCorners(Vector3f(0.5f, 0.5f, 0.5f)));
    ASSERT_NE(nullptr, hull);
    // The static box's top face is at y = -0.5 + 0.5 = 0, so the hull starts 0.5 above it and
    // should settle with its centre at 0.5.
    AddStatic(*scene, Geometry::Box(Vector3f(5, 0.5f, 5)), Vector3f(0, -0.5f, 0));
    RigidDynamic* body = AddDynamic(*scene, Geometry::Convex(hull, Vector3f(1, 1, 1)), Vector3f(0, 1.0f, 0));
    Step(*scene, 150);
    EXPECT_NEAR(0.5f, body->getGlobalPose().p.y, 0.03f);
}

TEST_F(MeshTest, HullVertexLimitFailsWithoutInflationAndIsKeptWithIt)
{
    // Every point lies on the sphere, so an exact hull would need far more than 256 vertices.
    // Without inflation cooking has to fail instead of quietly dropping points.
    const std::vector<Vector3f> sphere = SpherePoints(1000, 1.0f);
    TarvoByteStream refused;
    EXPECT_FALSE(CookHull(refused, sphere, false));
    ConvexMesh* inflated = MakeHull(sphere, true);
    ASSERT_NE(nullptr, inflated);
    EXPECT_LE(inflated->getNbVertices(), 256u);
    // Every source point lies inside the inflated hull, by the skin width.
    AddStatic(*scene, Geometry::Convex(inflated, Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    const float skin = cooking->getParams().skinWidth;
    for (size_t i = 0; i < sphere.size(); i += 37)
    {
        RaycastBuffer hit;
        // The radius is 1, so this direction is already unit length. The ray starts at radius 3
        // and would reach the source point after 2, so 2 minus the hit distance is how far the
        // hull stands outside it.
        const Vector3f direction = sphere[i] * -1.0f;
        ASSERT_TRUE(scene->raycast(sphere[i] * 3.0f, direction, 10.0f, hit));
        EXPECT_GE(2.0f - hit.block.distance, skin * 0.9f);
    }
}

TEST_F(MeshTest, CookedBytesRoundTripAndCarryTheTargetPlatform)
{
    TarvoByteStream arm, other;
    ASSERT_TRUE(CookTriangles(arm, kFloorPoints, 4, kFloorTriangles, 3));
    CookingParams params = cooking->getParams();
    // This changes the fixture's own cooking object, which SetUp creates afresh for every test.
    params.targetPlatform = 0;
    cooking->setParams(params);
    ASSERT_TRUE(CookTriangles(other, kFloorPoints, 4, kFloorTriangles, 3));
    ASSERT_EQ(arm.bytes.size(), other.bytes.size());
    int differing = 0;
    for (size_t i = 0; i < arm.bytes.size(); ++i)
        differing += arm.bytes[i] != other.bytes[i];
    // Cooking the same input for another platform must change a single byte. The second stream is
    // then loaded to show that the other platform value is accepted too.
    EXPECT_EQ(1, differing);
    TriangleMesh* mesh = physics->createTriangleMesh(other);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(2u, mesh->getNbTriangles());
    // This mesh was created without the fixture's helper, so it is not on the teardown list and is
    // released here.
    mesh->release();
}

TEST_F(MeshTest, DamagedCookedDataGivesNoMesh)
{
    TarvoByteStream cooked;
    ASSERT_TRUE(CookTriangles(cooked, kFloorPoints, 4, kFloorTriangles, 3));
    const std::vector<uint8_t> good = cooked.bytes;
    auto put32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    // Vertices start at byte 24 and take 12 bytes each, so the first index follows at 24 + 4 * 12
    // = 72. Setting it to 4 is one past the last of four vertices, and a remap entry of 3 is one
    // past the three source triangles.
    const struct
    {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"kind", [](std::vector<uint8_t>& b) { b[6] = 1; }},
        {"huge vertex count", [](std::vector<uint8_t>& b) { b[15] = 0x7F; }},
        {"huge triangle count", [](std::vector<uint8_t>& b) { b[19] = 0x7F; }},
        {"index out of range", [](std::vector<uint8_t>& b) { b[24 + 4 * 12] = 4; }},
        {"remap past the source triangles", [](std::vector<uint8_t>& b) { b[b.size() - 4] = 3; }},
        {"non-finite vertex", [](std::vector<uint8_t>& b) { b[24 + 3] = 0x7F; b[24 + 2] = 0xC0; }},
    };
    for (const auto& c : cases)
    {
        TarvoByteStream damaged;
        damaged.bytes = good;
        c.damage(damaged.bytes);
        EXPECT_EQ(nullptr, physics->createTriangleMesh(damaged)) << c.name;
    }
    // Lengths run from 0 in steps of 5 and stop short of the full size, so each prefix lacks at
    // least one byte and must be refused.
    for (size_t length = 0; length < good.size(); length += 5)
    {
        TarvoByteStream truncated;
        truncated.bytes.assign(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_EQ(nullptr, physics->createTriangleMesh(truncated)) << length;
    }
    TarvoByteStream hugeButShort;
    hugeButShort.bytes = good;
    // Both fields are raised together so that they agree with each other. At 6 bytes per triangle,
    // 1 << 25 triangles would need about 201 million bytes of indices, far more than the stream
    // holds.
    put32(hugeButShort.bytes, 16, 1u << 25);
    put32(hugeButShort.bytes, 20, 1u << 25);
    EXPECT_EQ(nullptr, physics->createTriangleMesh(hugeButShort));
    // A convex reader refuses triangle data.
    TarvoByteStream wrongKind;
    wrongKind.bytes = good;
    EXPECT_EQ(nullptr, physics->createConvexMesh(wrongKind));
}


TEST_F(MeshTest, HeightFieldsAreSurfacesOverTheirSamples)
{
    // 3 x 3 samples: 0 everywhere but 2 in the middle.
    HeightFieldSample samples[9];
    // Samples are stored row by row, so row 1, column 1 is at 1 * 3 + 1 = 4.
    samples[4].height = 2;
    HeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 3;
    desc.samples = samples;
    HeightField* field = physics->createHeightField(desc);
    ASSERT_NE(nullptr, field);
    // getHeight returns the raw sample; the scales belong to the geometry and do not affect it.
    EXPECT_EQ(2.0f, field->getHeight(1, 1));
    AddStatic(*scene, Geometry::Heights(field, 0.5f, 2.0f, 3.0f), Vector3f(0, 0, 0));
    // The shape took its own reference when it was added, so the field stays alive for the casts
    // below.
    field->release();
    // Rows along X 2 apart, columns along Z 3 apart, heights halved.
    RaycastBuffer top = CastDown(Vector3f(2.0f, 5, 3.0f));
    ASSERT_TRUE(top.hasBlock);
    // The middle sample's height of 2 is halved to 1, so a ray from y = 5 travels 4.
    EXPECT_NEAR(4.0f, top.block.distance, 1e-4f);
    // Dividing by the spacings gives row 1.95 and column 1.97, which is in cell (1, 1) beyond its
    // diagonal. That is the fourth cell, number 3, and its second triangle is 2 * 3 + 1 = 7.
    RaycastBuffer corner = CastDown(Vector3f(3.9f, 5, 5.9f));
    ASSERT_TRUE(corner.hasBlock);
    EXPECT_EQ(7u, corner.block.faceIndex);  // cell (1, 1), its second triangle
    EXPECT_GT(corner.block.normal.y, 0.0f);
    // Three rows spaced 2 apart end at x = 4, so this ray passes beside the surface.
    EXPECT_FALSE(CastDown(Vector3f(4.5f, 5, 1.0f)).hasBlock);
    HeightFieldDesc tooSmall = desc;
    // A single row encloses no cell, so there would be no triangles to build.
    tooSmall.nbRows = 1;
    EXPECT_EQ(nullptr, physics->createHeightField(tooSmall));
}

}
}

// Meshes and controllers of the physics library layer beside raw Bullet:
// cooking a 10,000-triangle grid and making its mesh beside building a
// btBvhTriangleMeshShape over the same arrays; cooking and making a hull of
// 1,000 points beside btConvexHullComputer::compute on them; 1,000
// controller moves along a floor of 3,000 static boxes beside three raw
// convexSweepTest calls of the same capsule per move.
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btConvexHullComputer.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Controller.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/PhysicsLibraryCallbacks.h"
#include "bench/Support/RawBulletFloorScene.h"

namespace
{
using namespace PhysicsLib;
using namespace PhysicsLibraryBench;
using namespace RawBulletFloor;

const int kGridSide = 71;  // 70 x 70 cells, two triangles each: 9,800 triangles
const int kHullPoints = 1000;
const int kMoves = 1000;
// The controller and the raw capsule are both built from these values, so the two sides move the
// same size through the floor. The raw capsule adds the contact offset to its radius: 0.4 + 0.08 =
// 0.48.
const float kCapsuleRadius = 0.4f, kCapsuleHalfHeight = 0.5f, kContactOffset = 0.08f;

// Keeps a cooked mesh in memory and serves as both ends of the transfer: cooking appends through
// write, then the mesh is created by reading the same bytes from the start. Writes go to the end
// of the array while reads follow position, so one object serves one mesh; a second mesh cooked
// into it would land behind the first.
struct ByteStream final : OutputStream, InputStream
{
    uint32_t write(const void* source, uint32_t count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // The count is cut to what is left, so position never passes the end. With 10 bytes held
        // and position at 8, a request for 4 copies 2 and returns 2, and the next read returns 0.
        const uint32_t copied = std::min<uint32_t>(count, uint32_t(bytes.size()) - position);
        std::memcpy(destination, bytes.data() + position, copied);
        position += copied;
        return copied;
    }
    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};

// Benchmark functions receive just a state, so the library objects they share live here. They are
// set before the benchmarks run and released after the last one.
Physics* g_Physics = nullptr;
Cooking* g_Cooking = nullptr;
Material* g_Material = nullptr;

struct Grid
{
    // Heights lie between 0 and 0.4 in steps of 0.1 and differ between neighbours, so the surface
    // is bumpy: x = 0, z = 0 gives 0, x = 1 gives 7 % 5 = 2 and so 0.2, z = 1 gives 0.3. Points
    // are stored row by row, which puts point (x, z) at z * 71 + x; the indices below rely on
    // that.
    Grid()
    {
        for (int z = 0; z < kGridSide; ++z)
            for (int x = 0; x < kGridSide; ++x)
                points.push_back(Vector3f(float(x), 0.1f * float((x * 7 + z * 3) % 5), float(z)));
        for (int z = 0; z + 1 < kGridSide; ++z)
            for (int x = 0; x + 1 < kGridSide; ++x)
            {
                // The first cell has corners 0, 1, 71 and 72 and yields the triangles (0, 71, 1)
                // and (1, 71, 72), both wound to face up. The highest index is 71 * 71 - 1 = 5040,
                // which fits 16 bits; a side above 256 would not.
                const uint16_t a = uint16_t(z * kGridSide + x), b = uint16_t(a + 1), c = uint16_t(a + kGridSide), d = uint16_t(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
};

// The seed is fixed, so every call returns the same points and both hull benchmarks work on equal
// input.
std::vector<Vector3f> HullCloud()
{
    std::vector<Vector3f> points;
    uint32_t seed = 12345;
    for (int i = 0; i < kHullPoints; ++i)
    {
        Vector3f p;
        for (int axis = 0; axis < 3; ++axis)
        {
            // Unsigned arithmetic wraps at 32 bits, which the generator depends on; a signed seed
            // would overflow.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly, so the quotient is in [0, 1) and the coordinate
            // in [-0.5, 0.5). A shifted seed of 2^23 gives 0.
            p[axis] = float(seed >> 8) / float(1u << 24) - 0.5f;
        }
        points.push_back(p);
    }
    return points;
}

void BM_CookTriangleMesh(benchmark::State& state)
{
    const Grid grid;
    TriangleMeshDesc desc;
    // The description points into the grid's arrays, so the grid has to stay alive and unchanged
    // while meshes are cooked from it.
    desc.points = grid.points.data();
    desc.pointCount = uint32_t(grid.points.size());
    desc.triangles = grid.indices.data();
    desc.triangleCount = uint32_t(grid.indices.size() / 3);
    for (auto _ : state)
    {
        // A new stream for each pass starts with no bytes and position 0. Its growth while the
        // cooker writes is part of the measured time.
        ByteStream stream;
        g_Cooking->cookTriangleMesh(desc, stream);
        TriangleMesh* mesh = g_Physics->createTriangleMesh(stream);
        benchmark::DoNotOptimize(mesh);
        // Releasing inside the loop keeps meshes from piling up over the iterations. Its cost is
        // timed, as the destruction of the shape is on the raw side.
        mesh->release();
    }
}

void BM_RawBvhTriangleMesh(benchmark::State& state)
{
    const Grid grid;
    for (auto _ : state)
    {
        btIndexedMesh part;
        part.m_numTriangles = int(grid.indices.size() / 3);
        // Bullet keeps these pointers and does not copy the arrays, so the grid must outlive the
        // shape. The strides are bytes: three 16-bit indices make 6, and three packed floats make
        // 12.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.indices.data());
        part.m_triangleIndexStride = 6;
        part.m_numVertices = int(grid.points.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.points.data());
        part.m_vertexStride = 12;
        part.m_indexType = PHY_SHORT;
        btTriangleIndexVertexArray arrays;
        // The index type has to be passed again here: addIndexedMesh overwrites the part's own
        // value, and its default is 32-bit integers, which would misread the array.
        arrays.addIndexedMesh(part, PHY_SHORT);
        // The last argument makes the constructor build the bounding volume tree, which is the
        // bulk of the work measured here; the one before it selects quantized bounds.
        btBvhTriangleMeshShape shape(&arrays, true, true);
        benchmark::DoNotOptimize(&shape);
    }
}

void BM_CookHull(benchmark::State& state)
{
    const std::vector<Vector3f> cloud = HullCloud();
    ConvexMeshDesc desc;
    desc.points = cloud.data();
    desc.pointCount = uint32_t(cloud.size());
    for (auto _ : state)
    {
        // The hull travels the same way as the triangle mesh: cooked into an empty stream, then
        // read back from its start.
        ByteStream stream;
        g_Cooking->cookConvexMesh(desc, stream);
        ConvexMesh* mesh = g_Physics->createConvexMesh(stream);
        benchmark::DoNotOptimize(mesh);
        mesh->release();
    }
}

void BM_RawHullCompute(benchmark::State& state)
{
    const std::vector<Vector3f> cloud = HullCloud();
    for (auto _ : state)
    {
        // A new computer for each pass, so no pass profits from arrays grown by an earlier one.
        btConvexHullComputer hull;
        // Points are read as three floats every 12 bytes, starting at the first x. The two zeros
        // ask for no shrinking of the hull.
        benchmark::DoNotOptimize(hull.compute(&cloud[0].x, 12, int(cloud.size()), 0.0f, 0.0f));
    }
}

// Along the floor in steps of 0.05, back and forth: half the moves one
// way, half back, so that every iteration walks the same stretch of floor
// (a drift would leave the floor after a few iterations and time sweeps
// through empty space instead).
Vector3f MoveOf(int i)
{
    // Half the moves cover 500 * 0.05 = 25 units, so a walk begun at x = 10 turns near x = 35. The
    // small downward part presses each move against the floor.
    return Vector3f(i < kMoves / 2 ? 0.05f : -0.05f, -0.01f, 0.0f);
}

void BM_ControllerMoves(benchmark::State& state)
{
    SceneDesc sceneDesc;
    sceneDesc.gravity = Vector3f(0, -9.81f, 0);
    Scene* scene = g_Physics->createScene(sceneDesc);
    std::vector<RigidStatic*> tiles;
    for (int i = 0; i < kTilesX * kTilesZ; ++i)
    {
        RigidStatic* tile = g_Physics->createRigidStatic(Pose{Quaternionf(), TilePosition(i)});
        tile->createShape(Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), *g_Material);
        scene->addActor(*tile);
        tiles.push_back(tile);
    }
    ControllerManager* manager = CreateControllerManager(*scene);
    CapsuleControllerDesc desc;
    // The height adds up to 0.5 + 0.4 + 0.08 = 0.98, the same start as in the raw sweeps.
    desc.position = ExtendedVec3{10.0, kCapsuleHalfHeight + kCapsuleRadius + kContactOffset, 10.3};
    desc.radius = kCapsuleRadius;
    desc.height = 2.0f * kCapsuleHalfHeight;
    desc.contactOffset = kContactOffset;
    desc.stepOffset = 0.3f;
    desc.material = g_Material;
    Controller* controller = manager->createController(desc);
    const ControllerFilters filters;
    // The controller keeps its place between iterations, so each one starts where the last one
    // ended.
    for (auto _ : state)
        for (int i = 0; i < kMoves; ++i)
            benchmark::DoNotOptimize(controller->move(MoveOf(i), 0.001f, 0.02f, filters));
    // Objects go in the reverse order of their creation: the manager made on the scene first, then
    // the tiles, then the scene.
    manager->release();
    for (RigidStatic* tile : tiles)
        tile->release();
    scene->release();
}

void BM_RawSweepsPerMove(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape tileShape(btVector3(0.5f, 0.5f, 0.5f));
    // The world stores plain pointers to the tiles, while this vector owns them. Moving a
    // unique_ptr into it leaves the tile's address unchanged.
    std::vector<std::unique_ptr<btCollisionObject> > tiles;
    for (int i = 0; i < kTilesX * kTilesZ; ++i)
    {
        auto tile = std::make_unique<btCollisionObject>();
        tile->setCollisionShape(&tileShape);
        const Vector3f p = TilePosition(i);
        // The transform is set before the tile is added, because addCollisionObject takes the
        // tile's bounds from it.
        tile->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(tile.get());
        tiles.push_back(std::move(tile));
    }
    world.updateAabbs();
    btCapsuleShape capsule(kCapsuleRadius + kContactOffset, 2.0f * kCapsuleHalfHeight);
    btVector3 position(10.0f, kCapsuleHalfHeight + kCapsuleRadius + kContactOffset, 10.3f);
    // Each move is an upward sweep of 0.3, a sideways one, and a downward one of 0.31, which takes
    // back the lift and adds the move's own 0.01 down. The lift equals the controller's step
    // offset.
    const btVector3 passes[3] = {btVector3(0, 0.3f, 0), btVector3(0, 0, 0), btVector3(0, -0.31f, 0)};
    for (auto _ : state)
    {
        for (int i = 0; i < kMoves; ++i)
        {
            const Vector3f move = MoveOf(i);
            for (int pass = 0; pass < 3; ++pass)
            {
                const btVector3 delta = pass == 1 ? btVector3(move.x, 0, move.z) : passes[pass];
                btCollisionWorld::ClosestConvexResultCallback result(position, position + delta);
                world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), position),
                    btTransform(btQuaternion::getIdentity(), position + delta), result);
                // Each sweep starts where the last one stopped. A hit at fraction 0.5 of the 0.3
                // lift raises the capsule by 0.15; without a hit it goes the full way.
                position += delta * (result.hasHit() ? result.m_closestHitFraction : 1.0f);
            }
        }
    }
    // The tiles are destroyed before the world, being declared after it, and the world's
    // destructor still visits the objects it holds. They must be taken out first.
    for (auto& tile : tiles)
        world.removeCollisionObject(tile.get());
}

}

TARVO_BENCHMARK_PROGRAM(PhysicsMeshBenchmarks)
{
    // UseRealTime adds "/real_time" to the benchmark's name, so the pairs below have to spell the
    // names with that ending.
    BENCHMARK(BM_CookTriangleMesh)->UseRealTime();
    BENCHMARK(BM_RawBvhTriangleMesh)->UseRealTime();
    BENCHMARK(BM_CookHull)->UseRealTime();
    BENCHMARK(BM_RawHullCompute)->UseRealTime();
    BENCHMARK(BM_ControllerMoves)->UseRealTime();
    BENCHMARK(BM_RawSweepsPerMove)->UseRealTime();
    StartBenchmarkEngine(argc, argv);
    // The foundation is given references to these two locals, so they are declared before it and
    // outlive its release.
    LabelAllocator allocator;
    PrintedErrors errors;
    Foundation* foundation = CreateFoundation(allocator, errors);
    g_Physics = CreatePhysics(*foundation, TolerancesScale());
    g_Cooking = CreateCooking(*foundation, CookingParams(TolerancesScale()));
    g_Material = g_Physics->createMaterial(0.6f, 0.6f, 0.0f);
    // Initialize takes its own flags out of the arguments; whatever is still there afterwards
    // counts as unrecognized and ends the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // In each pair the layer comes first and raw Bullet second, so a ratio above 1 means the layer
    // is slower.
    const char* const pairs[][2] = {{"BM_CookTriangleMesh/real_time", "BM_RawBvhTriangleMesh/real_time"},
        {"BM_CookHull/real_time", "BM_RawHullCompute/real_time"}, {"BM_ControllerMoves/real_time", "BM_RawSweepsPerMove/real_time"}};
    reporter.PrintPairs("layer / raw Bullet", pairs);
    benchmark::Shutdown();
    // The foundation was created first and goes last; the material goes before the physics object
    // that made it.
    g_Material->release();
    g_Cooking->release();
    g_Physics->release();
    foundation->release();
    return 0;
}

// Cooked mesh data read from arbitrary bytes as a triangle mesh and as a
// convex mesh; a mesh that is made is queried (a ray through its bounds, a
// sphere swept across them, an overlap, its mass) and released.
#include <cstddef>
#include <cstdint>
#include "Runtime/Physics/Library/SceneQuery.h"
#include "fuzz/FuzzCoreStartup.h"
#include "fuzz/cooked_mesh/CookedMeshFuzzSupport.h"

namespace
{
// The library is given these two at start and goes on using them for as long as s_Physics serves
// inputs, so they live at namespace scope and not in the initializer.
TarvoFuzzPhysicsAllocator s_Allocator;
TarvoFuzzPhysicsErrors s_Errors;
// Stays null when the foundation or the physics object can't be made; inputs are then ignored.
PhysicsLib::Physics* s_Physics = nullptr;

// The results are dropped: what matters is that the queries run to their end on whatever mesh was
// accepted.
void Query(const PhysicsLib::Geometry& geometry)
{
    const PhysicsLib::Pose pose;
    const PhysicsLib::Bounds bounds = PhysicsLib::GeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    const Vector3f centre = (bounds.minimum + bounds.maximum) * 0.5f;
    PhysicsLib::RaycastHit hit;
    // The ray starts 1000 above the centre and is 10000 long, so it passes the centre and ends
    // 9000 below it. With both sides enabled, triangles facing away count as well.
    PhysicsLib::GeometryQuery::raycast(centre + Vector3f(0, 1e3f, 0), Vector3f(0, -1, 0), geometry, pose, 1e4f,
        PhysicsLib::kHitDefault | PhysicsLib::kHitMeshBothSides, 1, &hit);
    PhysicsLib::SweepHit sweep;
    // The sphere starts 1000 before the centre on x and travels 2000, so it reaches the centre
    // halfway.
    const PhysicsLib::Pose start{Quaternionf(), centre + Vector3f(-1e3f, 0, 0)};
    PhysicsLib::GeometryQuery::sweep(Vector3f(1, 0, 0), 2e3f, PhysicsLib::Geometry::Sphere(0.5f), start, geometry, pose, sweep);
    PhysicsLib::GeometryQuery::overlap(PhysicsLib::Geometry::Sphere(1.0f), PhysicsLib::Pose{Quaternionf(), centre}, geometry, pose);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    PhysicsLib::Foundation* foundation = PhysicsLib::CreateFoundation(s_Allocator, s_Errors);
    s_Physics = foundation != nullptr ? PhysicsLib::CreatePhysics(*foundation, PhysicsLib::TolerancesScale()) : nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (s_Physics == nullptr)
        return 0;
    TarvoFuzzBytes triangleBytes(input, size);
    if (PhysicsLib::TriangleMesh* mesh = s_Physics->createTriangleMesh(triangleBytes))
    {
        Query(PhysicsLib::Geometry::Triangles(mesh, Vector3f(1, 2, 3)));
        // The geometry holding the mesh was a temporary of the line above, so nothing here uses
        // the mesh after its release.
        mesh->release();
    }
    // Reading moves a stream's position, so the convex attempt gets a new stream that starts at
    // byte 0 again.
    TarvoFuzzBytes convexBytes(input, size);
    if (PhysicsLib::ConvexMesh* mesh = s_Physics->createConvexMesh(convexBytes))
    {
        Query(PhysicsLib::Geometry::Convex(mesh, Vector3f(1, 2, 3)));
        float mass, inertia[9];
        Vector3f centre;
        mesh->getMassInformation(mass, inertia, centre);
        mesh->release();
    }
    return 0;
}

// The physics module's mesh operations: cooking and the library's meshes.
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsWorld.h"

void* PhysicsModule::CreatePhysicsMeshFromSource(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, float skinWidth)
{
    return ::CreatePhysicsMeshFromSource(mesh, convex, inflate, transform, transformType, skinWidth);
}

void PhysicsModule::CookMeshToBytes(Mesh& mesh, bool convex, bool inflate, bool platformFlag, dynamic_array<uint8_t>& bytes)
{
    ::CookMeshToBytes(mesh, convex, inflate, platformFlag, bytes);
}

void PhysicsModule::ReleaseHeightField(PhysicsLib::HeightField* field)
{
    if (field != nullptr)
        field->release();
}

PhysicsLib::HeightField* PhysicsModule::CreateHeightField(const PhysicsLib::HeightFieldDesc& desc)
{
    PhysicsLib::Physics* physics = GetPhysicsSDK();
    return physics != nullptr ? physics->createHeightField(desc) : nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(PhysicsLib::TriangleMesh* mesh)
{
    if (mesh != nullptr)
        mesh->release();
}

void PhysicsModule::ReleaseConvexMesh(PhysicsLib::ConvexMesh* mesh)
{
    if (mesh != nullptr)
        mesh->release();
}

void* PhysicsModule::CreateMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length)
{
    return CreatePhysicsMeshFromCookedBytes(convex, bytes, length);
}

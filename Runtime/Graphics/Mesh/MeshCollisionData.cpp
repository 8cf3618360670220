/*
 * Keeps at most one convex and one triangle physics mesh per mesh, cooked on first request and
 * cached in two pointers that this object owns. The getters and Prebake fill the cache by cooking,
 * AdoptBakedMesh fills it from outside, and Release empties it. Each step looks the physics module
 * up again, as it may be absent.
 */
#include "Runtime/Graphics/Mesh/MeshCollisionData.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"

namespace
{
// The result is untyped, so the caller's cast must agree with the convex flag it passed.
void* CookSharedPhysicsMesh(Mesh& mesh, bool convex)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    return physics->CreatePhysicsMeshFromSource(mesh, convex, false, identity, 0, 0.0f);
}
}

PhysicsLib::ConvexMesh* MeshCollisionData::GetSharedConvexMesh(Mesh& mesh)
{
    // Only success is cached: after a null result the next call tries to cook again. The dirty
    // mark is not consulted here, so callers ask IsDirty themselves.
    if (m_SharedConvexMesh == nullptr)
        m_SharedConvexMesh = static_cast<PhysicsLib::ConvexMesh*>(CookSharedPhysicsMesh(mesh, true));
    return m_SharedConvexMesh;
}

PhysicsLib::TriangleMesh* MeshCollisionData::GetSharedTriangleMesh(Mesh& mesh)
{
    if (m_SharedTriangleMesh == nullptr)
        m_SharedTriangleMesh = static_cast<PhysicsLib::TriangleMesh*>(CookSharedPhysicsMesh(mesh, false));
    return m_SharedTriangleMesh;
}

void MeshCollisionData::MarkDirty()
{
    if (m_SharedConvexMesh != nullptr || m_SharedTriangleMesh != nullptr)
        m_Dirty = 1;
}

void MeshCollisionData::Prebake(Mesh& mesh, int32_t usageFlags)
{
    // The returned pointers are ignored because the getters cache them. Flags of 6 (2 + 4) make
    // both meshes.
    if ((usageFlags & kPrebakeTriangles) != 0)
        GetSharedTriangleMesh(mesh);
    if ((usageFlags & kPrebakeConvex) != 0)
        GetSharedConvexMesh(mesh);
}

void MeshCollisionData::AdoptBakedMesh(bool convex, void* physicsMesh)
{
    IPhysics* physics = GetIPhysics();
    if (convex)
    {
        if (physics != nullptr && m_SharedConvexMesh != nullptr)
            physics->ReleaseConvexMesh(m_SharedConvexMesh);
        m_SharedConvexMesh = static_cast<PhysicsLib::ConvexMesh*>(physicsMesh);
    }
    else
    {
        if (physics != nullptr && m_SharedTriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(m_SharedTriangleMesh);
        m_SharedTriangleMesh = static_cast<PhysicsLib::TriangleMesh*>(physicsMesh);
    }
}

void MeshCollisionData::Release()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_SharedConvexMesh != nullptr)
            physics->ReleaseConvexMesh(m_SharedConvexMesh);
        if (m_SharedTriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(m_SharedTriangleMesh);
    }
    // The pointers are cleared even without a physics module, so a later call, such as the
    // destructor's, finds nothing to release twice.
    m_SharedConvexMesh = nullptr;
    m_SharedTriangleMesh = nullptr;
}

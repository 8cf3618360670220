#pragma once
// The mesh's shared physics meshes: one convex and one triangle mesh, made
// through the physics module on first use (or prebaked at load) and handed
// to every collider that uses the mesh unscaled or only scaled along its
// axes. A change of the geometry marks them stale; colliders then cook
// their own copies. Released with the mesh.
#include <cstdint>

class Mesh;
namespace PhysicsLib
{
class ConvexMesh;
class TriangleMesh;
}

class MeshCollisionData
{
public:
    // Bits of the mesh's usage flags that ask for prebaking.
    enum PrebakeFlags : int32_t
    {
        kPrebakeConvex = 2,
        kPrebakeTriangles = 4
    };

    MeshCollisionData() = default;
    ~MeshCollisionData() { Release(); }
    MeshCollisionData(const MeshCollisionData&) = delete;
    MeshCollisionData& operator=(const MeshCollisionData&) = delete;

    // Null when the mesh cannot be cooked or physics is absent.
    PhysicsLib::ConvexMesh* GetSharedConvexMesh(Mesh& mesh);
    PhysicsLib::TriangleMesh* GetSharedTriangleMesh(Mesh& mesh);
    // Set on every change of positions or indices while a shared mesh exists.
    void MarkDirty();
    bool IsDirty() const { return m_Dirty != 0; }
    // Makes the meshes the usage flags ask for that do not exist yet.
    void Prebake(Mesh& mesh, int32_t usageFlags);
    // Takes a physics mesh made from baked bytes as the shared one of its
    // kind, releasing the one it replaces.
    void AdoptBakedMesh(bool convex, void* physicsMesh);
    void Release();

private:
    PhysicsLib::ConvexMesh* m_SharedConvexMesh = nullptr;
    PhysicsLib::TriangleMesh* m_SharedTriangleMesh = nullptr;
    uint8_t m_Dirty = 0;
};

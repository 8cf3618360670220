#pragma once
// MeshCollider (class ID 64): a shape made from a Mesh, its convex hull or,
// on static and kinematic bodies only, its triangles. A mesh only scaled
// along the object's axes uses the physics meshes cached on the Mesh with
// the scale in the geometry; an inflated hull, a skewed or mirrored world
// scale, or a mesh whose shared meshes are stale is cooked for the collider
// with the transform baked in, and that mesh lives as long as the shape.
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/PhysicsRecords.h"

class Mesh;

class MeshCollider : public Collider
{
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void CleanupBeforeDestroy() override;
    // A live shape takes the serialized convex flag, mesh and skin width
    // through the setters first; then the base's awake.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // Takes the mesh filter's mesh when it has none.
    void Reset() override;

    // Version 2: m_Convex, m_InflateMesh, align, m_SkinWidth, m_Mesh.
    DECLARE_OBJECT_SERIALIZE()

    // Refused (with an error) on a concave collider.
    void SetIsTrigger(bool trigger) override;
    void Create(const Rigidbody* ignore) override;
    // Keeps the old geometry, with a warning, when no mesh can be had.
    void ScaleChanged() override;
    void ReleaseShape() override;
    // Without a shape an active, enabled collider tries again (a zero scale
    // axis gives no shape until the scale is valid).
    void TransformChanged(uint32_t mask) override;

    // A concave trigger is refused with an error.
    void SetConvex(bool convex);
    bool GetConvex() const { return m_Convex; }
    // Rebuilds when the mesh differs from the one built, or it was modified.
    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    Mesh* GetSharedMesh() const;
    // Clamped to [1e-20, 3.4028233e38] (NaN to the smallest).
    void SetSkinWidth(float width);
    float GetSkinWidth() const { return m_SkinWidth; }
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }

    // A physics mesh for the current transform (a PhysicsLib::ConvexMesh
    // when convex, else a PhysicsLib::TriangleMesh) with the scale its
    // geometry takes; null when there is none. An own mesh (shared false)
    // carries a reference for the caller.
    void* GetPhysicsMesh(Vector3f& scale, bool& shared);
    // The world scale skews or mirrors the mesh: its transform is baked.
    bool NeedsBakedScale() const;

    static void InitializeClass();

    bool m_Convex;
    bool m_InflateMesh;
    float m_SkinWidth;
    PPtr<Mesh> m_Mesh;

private:
    void CreateShapeFromMesh(void* mesh, const Rigidbody* ignore, const Vector3f& scale);
    PhysicsLib::Geometry MeshGeometry(void* mesh, const Vector3f& scale) const;
    static void ReleaseOwnMesh(void* mesh, bool convex);
    void UnlinkMeshCollider();

    bool m_UsesSharedMesh;
    int32_t m_BuiltMesh;
    IntrusiveListOwnedNode<Tarvo::Component> m_MeshUserNode;
    DeferredPhysicsWarning m_UnsupportedWarning;
    bool m_MeshModified;
    bool m_BuiltInflate;
    float m_BuiltSkinWidth;
};

void RegisterMeshColliderClass();

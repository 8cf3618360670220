#pragma once
// MeshFilter (class ID 33): names the mesh its GameObject draws and hands it
// to the GameObject's MeshRenderer: after loading, when either component is
// added, and whenever the mesh changes; removing the filter clears the
// renderer's mesh.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"

class Mesh;
class MeshRenderer;

class MeshFilter : public Tarvo::Component
{
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void OnComponentDestroying() override;
    // "m_Mesh" after the Component fields.
    DECLARE_OBJECT_SERIALIZE()

    // Stores the mesh, gives it to the sibling renderer and sends
    // "OnMeshFilterChanged".
    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // The script "mesh": the filter's own instance of the shared mesh, made
    // on first request; a statically batched renderer keeps its batch
    // information across the change.
    Mesh* GetMesh();
    // The renderer's mesh made this filter's when it differs.
    void AssignMeshToRenderer();

    static void InitializeClass();
    static void CleanupClass();

private:
    MeshRenderer* FindSiblingRenderer() const;
    void SendFilterChanged();

    PPtr<Mesh> m_Mesh;
};

// The class factory, its hooks and the mesh module behind its seam.
void RegisterMeshFilterClass();

#pragma once
// What the shape module holds of a mesh source beyond its tables: the link
// into the mesh's user list and, from the preparation before an update job
// to the end of it, references on the mesh's vertex data and on a skinned
// renderer's sampled pose. A copy starts without any of them, so a copied
// module never shares a link or a reference.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"

namespace Tarvo { class Component; }
class SharedMeshData;
struct SkinningJobData;

// One triangle of the table: its area, its corners in index order and the
// slot of its submesh among the used ones.
struct MeshTriangle
{
    float area;
    uint16_t corners[3];
    uint16_t slot;
};

struct ShapeMeshReferences
{
    ShapeMeshReferences() = default;
    ShapeMeshReferences(const ShapeMeshReferences&) {}
    ShapeMeshReferences& operator=(const ShapeMeshReferences&) { return *this; }
    // Releases what is still held.
    ~ShapeMeshReferences();
    void Release();

    IntrusiveListOwnedNode<Tarvo::Component> userNode;
    // The mesh whose user list holds userNode.
    int32_t userOfMesh = 0;
    SharedMeshData* sharedMeshData = nullptr;
    SkinningJobData* skinningData = nullptr;
};

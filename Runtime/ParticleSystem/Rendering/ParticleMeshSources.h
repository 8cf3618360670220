#pragma once
// The renderer's active meshes as the mesh-particle writers read them: each
// mesh's channels copied out as floats (positions, normals, colours, the
// four texture-coordinate sets, tangents) with its triangle list, under the
// label of the thread that copies, so that a geometry job can write copies
// of the meshes while the meshes themselves stay the main thread's.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"

class ParticleSystemRenderer;

class ParticleMeshSources
{
public:
    explicit ParticleMeshSources(MemoryLabel label);

    // Copies the renderer's active meshes; the set points into this object.
    const ParticleMeshSet& Copy(const ParticleSystemRenderer& renderer);
    const ParticleMeshSet& GetSet() const { return m_Set; }

private:
    struct MeshCopy
    {
        explicit MeshCopy(MemoryLabel label);
        dynamic_array<Vector3f> positions, normals;
        dynamic_array<uint32_t> colors;
        dynamic_array<Vector2f> uv[4];
        dynamic_array<Vector4f> tangents;
        dynamic_array<uint16_t> triangles;
    };

    MeshCopy m_Copies[4];
    ParticleMeshSet m_Set = {};
};

/*
 * Copies the vertex channels and triangles of a renderer's active meshes into arrays this object
 * owns, and returns a set of pointers into them. A channel the mesh lacks becomes a null pointer
 * in the set. The next Copy reuses the arrays, so a set must not be read across it.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleMeshSources.h"

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
    // The element type decides how many floats are read per vertex: three for Vector3f, two for
    // Vector2f. The array may stay uninitialised until the channel read fills it.
    template<class T>
    const T* ReadMeshChannel(const Mesh& mesh, int32_t channel, dynamic_array<T>& out)
    {
        if (!mesh.GetVertexData().HasChannel(channel))
            return nullptr;
        out.resize_uninitialized(mesh.GetVertexCount());
        mesh.GetChannelAsFloats(channel, int32_t(sizeof(T) / sizeof(float)), reinterpret_cast<float*>(out.data()));
        return out.data();
    }
}

ParticleMeshSources::MeshCopy::MeshCopy(MemoryLabel label)
    : positions(label)
    , normals(label)
    , colors(label)
    , uv{ dynamic_array<Vector2f>(label), dynamic_array<Vector2f>(label), dynamic_array<Vector2f>(label), dynamic_array<Vector2f>(label) }
    , tangents(label)
    , triangles(label)
{
}

ParticleMeshSources::ParticleMeshSources(MemoryLabel label)
    : m_Copies{ MeshCopy(label), MeshCopy(label), MeshCopy(label), MeshCopy(label) }
{
}

const ParticleMeshSet& ParticleMeshSources::Copy(const ParticleSystemRenderer& renderer)
{
    // Clearing the whole set drops the pointers of an earlier copy that had more meshes. There are
    // four slots, so the active count must not exceed four.
    m_Set = ParticleMeshSet{};
    m_Set.count = renderer.GetActiveMeshCount();
    for (uint32_t m = 0; m < m_Set.count; ++m)
    {
        const ParticleSystemRenderer::ActiveMesh& active = renderer.GetActiveMesh(m);
        const Mesh& mesh = *active.mesh;
        MeshCopy& copy = m_Copies[m];
        MeshParticleSource& source = m_Set.sources[m];
        source.vertexCount = mesh.GetVertexCount();
        source.positions = ReadMeshChannel(mesh, kVertexChannelVertex, copy.positions);
        source.normals = ReadMeshChannel(mesh, kVertexChannelNormal, copy.normals);
        for (int32_t k = 0; k < 4; ++k)
            source.uv[k] = ReadMeshChannel(mesh, kVertexChannelTexCoord0 + k, copy.uv[k]);
        source.tangents = ReadMeshChannel(mesh, kVertexChannelTangent, copy.tangents);
        // Colours are read as packed 32-bit values, not through the float reader, so their absence
        // is handled here.
        source.colors = nullptr;
        if (mesh.GetVertexData().HasChannel(kVertexChannelColor))
        {
            copy.colors.resize_uninitialized(source.vertexCount);
            mesh.GetColors32(reinterpret_cast<ColorRGBA32*>(copy.colors.data()));
            source.colors = copy.colors.data();
        }
        // The pointer is taken from the copy, not from the renderer's own list.
        copy.triangles = active.triangles;
        m_Set.indices[m] = copy.triangles.data();
        m_Set.indexCounts[m] = uint32_t(copy.triangles.size());
    }
    return m_Set;
}

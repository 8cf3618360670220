/*
 * Sizes a sprite mesh's vertex and index storage and records the triangle range that draws it.
 */
#include "Runtime/Rendering/Sprites/SpriteMesh.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

void ResizeSpriteMesh(SharedMeshData& mesh, uint32_t vertexCount, uint32_t indexCount)
{
    VertexData& vertices = mesh.m_VertexData;
    vertices.Resize(vertexCount, kSpriteVertexChannels, kAllVertexChannelsMask & ~kSpriteVertexChannels, kDefaultStreamMasks, kDefaultChannelFormats);
    vertices.FillDefaultValues(0, vertices.GetVertexCount(), 1u << kVertexChannelTexCoord0);
    // Two bytes an index: six indices take 12 bytes. The contents are uninitialised, and the
    // caller has to write them and the positions.
    mesh.m_IndexBuffer.resize_uninitialized(size_t(indexCount) * sizeof(uint16_t), true);
}

void AppendSpriteSubMesh(SharedMeshData& mesh, uint32_t indexCount, uint32_t vertexCount)
{
    SubMesh subMesh;
    subMesh.firstByte = 0;
    subMesh.indexCount = indexCount;
    subMesh.topology = kPrimitiveTriangles;
    subMesh.firstVertex = 0;
    subMesh.vertexCount = vertexCount;
    mesh.m_SubMeshes.push_back(subMesh);
}

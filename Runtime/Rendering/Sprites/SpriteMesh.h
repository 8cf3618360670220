#pragma once
// The layout every sprite mesh has: positions (three floats) and the first
// texture coordinates (two floats) interleaved in one stream, 16-bit
// indices, one triangle sub-mesh.
#include <cstdint>
#include "Runtime/Graphics/Mesh/VertexFormat.h"

class SharedMeshData;

constexpr uint32_t kSpriteVertexChannels = (1u << kVertexChannelVertex) | (1u << kVertexChannelTexCoord0);

// Exactly the sprite channels for vertexCount vertices (texture coordinates
// zero) and room for indexCount indices.
void ResizeSpriteMesh(SharedMeshData& mesh, uint32_t vertexCount, uint32_t indexCount);
// Appends the sub-mesh of indexCount indices over vertexCount vertices from
// the start of the buffers, with zero local bounds.
void AppendSpriteSubMesh(SharedMeshData& mesh, uint32_t indexCount, uint32_t vertexCount);

/*
 * Walks the index buffer, submeshes, skin and blend shapes in turn and returns a fixed text for
 * the first broken rule, or null when all hold. It changes nothing. Submesh byte ranges are not
 * tested, because GetSubMeshIndices reads a bad one as empty.
 */
#include "Runtime/Graphics/Mesh/MeshDataChecks.h"

const char* FindMeshDataFault(const SharedMeshData& data, const BlendShapeData& shapes)
{
    const uint32_t vertexCount = data.m_VertexData.GetVertexCount();
    const uint16_t* indices = data.GetIndices();
    // In a mesh without vertices even index 0 fails.
    for (uint32_t i = 0; i < data.GetIndexCount(); ++i)
        if (indices[i] >= vertexCount)
            return "an index is not below the vertex count";
    for (const SubMesh& subMesh : data.m_SubMeshes)
        if (!IsValidPrimitiveType(subMesh.topology))
            return "a sub-mesh's topology is none of the six";
    if (!data.m_Skin.empty() && data.m_Skin.size() != vertexCount)
        return "the skin does not have one entry per vertex";

    const uint64_t shapeVertexCount = shapes.vertices.size();
    // Widened to 64 bits so that a first vertex of 0xFFFFFFFF with a count of 2 does not wrap to 1
    // and pass.
    for (const MeshBlendShape& frame : shapes.shapes)
        if (uint64_t(frame.firstVertex) + frame.vertexCount > shapeVertexCount)
            return "a blend-shape frame's vertices leave the blend-shape vertices";
    for (const BlendShapeVertex& vertex : shapes.vertices)
        if (vertex.index >= vertexCount)
            return "a blend-shape vertex index is not below the vertex count";
    // A frame needs both a shape and a full weight, so the shorter list sets the limit: with 3
    // shapes and 2 weights, a channel at frame 1 with 2 frames is refused.
    const int64_t frameCount = int64_t(shapes.shapes.size() < shapes.fullWeights.size() ? shapes.shapes.size() : shapes.fullWeights.size());
    for (const MeshBlendShapeChannel& channel : shapes.channels)
        if (channel.frameIndex < 0 || channel.frameCount < 0 || int64_t(channel.frameIndex) + channel.frameCount > frameCount)
            return "a blend-shape channel's frames leave its frames or full weights";
    return nullptr;
}

/*
 * Answers the instancing code's questions about a render node from the sprite data attached to it.
 * One static source object forwards both queries to the free functions below, and the install and
 * remove calls register and unregister that object. Instance values are copied out, while a draw
 * description points into a per-thread buffer record and into the node's own mesh data.
 */
#include "Runtime/Rendering/Sprites/SpriteDrawSource.h"
#include <cstring>
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"

namespace
{
class SpriteNodeDrawSource : public ISpriteDrawSource
{
public:
    bool GetInstanceValues(const RenderNode& node, SpriteInstanceValues& values) const override { return GetSpriteNodeInstanceValues(node, values); }
    bool GetDraw(const RenderNode& node, uint32_t channels, SpriteDraw& draw) const override { return GetSpriteNodeDraw(node, channels, draw); }
};

SpriteNodeDrawSource s_SpriteNodeDrawSource;

const SpriteNodeData* SpriteNodeDataOf(const RenderNode& node)
{
    // The custom data is an untyped pointer, so the draw callback serves as its type tag: the cast
    // is made only for nodes that draw through DrawSpriteNode.
    return node.drawCallback == &DrawSpriteNode ? static_cast<const SpriteNodeData*>(node.customData) : nullptr;
}
}

void InstallSpriteDrawSource()
{
    SetSpriteDrawSource(&s_SpriteNodeDrawSource);
}

void RemoveSpriteDrawSource()
{
    // A source that someone else has installed since then stays in place.
    if (GetSpriteDrawSource() == &s_SpriteNodeDrawSource)
        SetSpriteDrawSource(nullptr);
}

bool GetSpriteNodeInstanceValues(const RenderNode& node, SpriteInstanceValues& values)
{
    const SpriteNodeData* data = SpriteNodeDataOf(node);
    if (data == nullptr)
        return false;
    // Nodes drawing the same device record share its buffers.
    values.renderDataID = uint64_t(reinterpret_cast<uintptr_t>(data->renderingData));
    std::memcpy(values.rect, &data->uvTransform, sizeof(values.rect));
    values.color = data->color;
    values.flipX = data->flipX ? 1 : 0;
    values.flipY = data->flipY ? 1 : 0;
    return true;
}

bool GetSpriteNodeDraw(const RenderNode& node, uint32_t wantedChannels, SpriteDraw& draw)
{
    const SpriteNodeData* data = SpriteNodeDataOf(node);
    // The draw hands out m_SubMeshes[0] alone, so a mesh with any other number of sub-meshes is
    // refused rather than drawn in part.
    if (data == nullptr || data->meshData == nullptr || data->renderingData == nullptr || data->meshData->m_SubMeshes.size() != 1)
        return false;
    static thread_local MeshBuffers buffers;
    MeshBuffersRequest request;
    request.rendering = data->renderingData;
    request.vertexCount = data->meshData->m_VertexData.GetVertexCount();
    request.wantedChannels = wantedChannels;
    if (!FillMeshBuffers(buffers, request) || buffers.indexBuffer == nullptr)
        return false;
    // The sub-mesh pointer refers into the node's mesh, so the draw must not outlive that mesh
    // data.
    draw = SpriteDraw{ &buffers, &data->meshData->m_SubMeshes[0], data->renderingData->m_VertexFormat };
    return true;
}

// The skinned mesh renderer's render node: skinned on demand when needed,
// its fill job waited for, then a mesh node that draws the skinned
// vertices in place of the mesh's first stream.
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

namespace
{
constexpr uint8_t kSkinnedMeshUploadBits = Mesh::kVerticesChanged | Mesh::kIndicesChanged;
}

int32_t SkinnedMeshRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    if (m_CachedMesh == nullptr)
        return -1;
    if ((m_CachedMesh->GetStateFlags() & kSkinnedMeshUploadBits) != 0)
        m_CachedMesh->UploadMeshData();
    const bool skinned = m_BecameVisible == 0 && m_CurrentSkinnedBuffer != nullptr && m_CurrentSkinnedBuffer->GetBuffer() != nullptr;
    if (!skinned && !SkinNow())
        return -1;
    WaitForSkinning();
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    if (index == -1)
        return -1;
    RenderNode& node = nodes[index];
    RenderNodeMeshData* meshData = static_cast<RenderNodeMeshData*>(RenderNodeQueue::AllocateNodeData(*record.cursor, sizeof(RenderNodeMeshData)));
    // Without a record the node keeps its materials and draws nothing.
    if (meshData == nullptr)
        return index;
    RenderNodeMeshData::Fill(*meshData, *m_CachedMesh, nullptr, GetInstanceID(), m_CurrentSkinnedBuffer, m_PreviousSkinnedBuffer);
    node.meshBatchValue = int32_t(m_CachedMesh->GetUniqueID());
    node.customData = meshData;
    node.drawCallback = &DrawMeshNode;
    node.motionVectorDrawCallback = &DrawMeshNodeWithPreviousVertices;
    node.cleanupCallback = &ReleaseMeshNode;
    node.data.SetFlags(m_SkinnedMotionVectors ? (node.data.GetFlags() | kRendererHasLastPositionBit) : (node.data.GetFlags() & ~kRendererHasLastPositionBit));
    return index;
}

#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

namespace
{
template<class T>
T* RetainNodeRecord(T* record)
{
    if (record != nullptr)
        record->Retain();
    return record;
}

template<class T>
void ReleaseNodeRecord(T*& record)
{
    if (record != nullptr)
        record->Release();
    record = nullptr;
}
}

void RenderNodeMeshData::Fill(RenderNodeMeshData& record, Mesh& mesh, Mesh* additionalStreams, int32_t rendererInstanceID,
    SharedGfxBuffer* callerBuffer, SharedGfxBuffer* secondBuffer)
{
    record.sharedMesh = mesh.AcquireSharedMeshData();
    record.rendering = mesh.AcquireRenderingData();
    record.additionalSharedMesh = additionalStreams != nullptr ? additionalStreams->AcquireSharedMeshData() : nullptr;
    record.additionalRendering = additionalStreams != nullptr ? additionalStreams->AcquireRenderingData() : nullptr;
    record.rendererInstanceID = rendererInstanceID;
    record.callerBuffer = RetainNodeRecord(callerBuffer);
    record.secondBuffer = RetainNodeRecord(secondBuffer);
}

void RenderNodeMeshData::Release(RenderNodeMeshData& record)
{
    ReleaseNodeRecord(record.sharedMesh);
    ReleaseNodeRecord(record.additionalSharedMesh);
    ReleaseNodeRecord(record.rendering);
    ReleaseNodeRecord(record.additionalRendering);
    ReleaseNodeRecord(record.callerBuffer);
    ReleaseNodeRecord(record.secondBuffer);
}

bool RenderNodeMeshData::GetMeshBuffers(const RenderNodeMeshData& record, MeshBuffers& buffers, uint32_t wantedChannels, bool withSecondBuffer)
{
    MeshBuffersRequest request;
    request.rendering = record.rendering;
    request.additional = record.additionalRendering;
    request.vertexCount = record.sharedMesh != nullptr ? record.sharedMesh->m_VertexData.GetVertexCount() : 0;
    request.wantedChannels = wantedChannels;
    request.stream0Replacement = record.callerBuffer != nullptr ? record.callerBuffer->GetBuffer() : nullptr;
    request.normalStream = withSecondBuffer && record.secondBuffer != nullptr ? record.secondBuffer->GetBuffer() : nullptr;
    return FillMeshBuffers(buffers, request);
}

bool RenderNodeMeshData::GetDrawRange(const RenderNodeMeshData& record, uint32_t subMesh, bool tessellation, DrawBuffersRange& range)
{
    if (record.sharedMesh == nullptr || record.sharedMesh->m_SubMeshes.empty())
        return false;
    const uint32_t last = uint32_t(record.sharedMesh->m_SubMeshes.size() - 1);
    range = GetSubMeshDrawRange(record.sharedMesh->m_SubMeshes[subMesh < last ? subMesh : last], tessellation);
    return true;
}

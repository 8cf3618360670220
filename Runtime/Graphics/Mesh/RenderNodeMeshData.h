#pragma once
// A render node's mesh record: references on the shared records of the mesh
// (and of its additional-streams mesh) that keep their data and buffers
// alive until the node's clean-up, so a node draws without its renderer or
// mesh.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Mesh;
class SharedGfxBuffer;
class SharedMeshData;
class SharedMeshRenderingData;
struct MeshBuffers;

struct RenderNodeMeshData
{
    SharedMeshData* sharedMesh;
    SharedMeshData* additionalSharedMesh;
    SharedMeshRenderingData* rendering;
    SharedMeshRenderingData* additionalRendering;
    int32_t rendererInstanceID;
    // A caller's buffer holder (skinned vertices) and a second buffer.
    SharedGfxBuffer* callerBuffer;
    SharedGfxBuffer* secondBuffer;

    // Takes a reference on every record given.
    static void Fill(RenderNodeMeshData& record, Mesh& mesh, Mesh* additionalStreams, int32_t rendererInstanceID,
        SharedGfxBuffer* callerBuffer = nullptr, SharedGfxBuffer* secondBuffer = nullptr);
    // Drops them; the record is empty afterwards.
    static void Release(RenderNodeMeshData& record);
    // As Mesh::GetMeshBuffers without an upload; the caller's buffer takes
    // stream 0, and with withSecondBuffer the second buffer is appended as
    // the normals of the engine's normal-only format.
    static bool GetMeshBuffers(const RenderNodeMeshData& record, MeshBuffers& buffers, uint32_t wantedChannels, bool withSecondBuffer);
    // The range of the submesh (clamped to the last); false without
    // submeshes.
    static bool GetDrawRange(const RenderNodeMeshData& record, uint32_t subMesh, bool tessellation, DrawBuffersRange& range);
};

#pragma once
// What one draw of a mesh binds: the index buffer, the vertex streams (the
// mesh's, an additional-streams mesh's, then the device's default streams
// for wanted channels the mesh lacks) and the vertex declaration.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MeshVertexFormat;
class SharedMeshRenderingData;
struct SubMesh;
struct VertexDeclaration;

enum { kMaxMeshBufferStreams = 8, kMaxStreamsBeforeNormalStream = 3 };

struct MeshBuffers
{
    GfxBuffer* indexBuffer = nullptr;
    int32_t vertexStreamCount = 0;
    VertexStreamSource vertexStreams[kMaxMeshBufferStreams] = {};
    VertexDeclaration* vertexDeclaration = nullptr;

    void Clear()
    {
        indexBuffer = nullptr;
        vertexStreamCount = 0;
        vertexDeclaration = nullptr;
    }
};

// Appends the record's streams up to its first empty one; true when any was
// appended.
bool AppendRenderingDataStreams(MeshBuffers& buffers, const SharedMeshRenderingData& rendering);

// The buffers of one draw from a mesh's rendering record: with a vertex
// format and vertices, the index buffer and streams (unless appending, the
// list starts over), the additional-streams record's streams after them
// (its channels then count as available and its format is the second
// format); unless appending, default streams for the wanted channels still
// missing and the declaration. Without a format or vertices everything is
// cleared. True when there is an index buffer or a stream.
struct MeshBuffersRequest
{
    const SharedMeshRenderingData* rendering = nullptr;
    const SharedMeshRenderingData* additional = nullptr;
    uint32_t vertexCount = 0;
    uint32_t wantedChannels = 0;
    bool append = false;
    // What a render node adds: a buffer in place of stream 0, and a stream
    // of normals appended with stream 0's stride when at most three streams
    // are bound.
    GfxBuffer* stream0Replacement = nullptr;
    GfxBuffer* normalStream = nullptr;
};
bool FillMeshBuffers(MeshBuffers& buffers, const MeshBuffersRequest& request);

// The draw range of a submesh: its own topology and indices, or the
// triangle-list copy for quads without tessellation and for strips with it.
DrawBuffersRange GetSubMeshDrawRange(const SubMesh& subMesh, bool tessellation);

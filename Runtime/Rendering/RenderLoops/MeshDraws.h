#pragma once
// The fixed ways render code draws meshes: one sub-mesh with the channels a
// pass reads, a mesh at an explicit matrix, a mesh whose data lives only on
// the CPU side, and the render nodes of mesh renderers. A pass must be
// applied first; its channel mask is what these calls take.
#include <cstdint>

class GfxDevice;
class Matrix4x4f;
class Mesh;
class RenderNodeQueue;
struct MeshBuffers;

// Whether the bound programs ask for the tessellation form of ranges.
bool IsTessellationBound(GfxDevice& device);

// One sub-mesh of mesh from buffers already fetched: the index is clamped
// to the last sub-mesh; a range without indices draws nothing.
void DrawMeshBuffers(GfxDevice& device, const MeshBuffers& buffers, const Mesh& mesh, uint32_t channels, int32_t subMesh);
// Rebuilds the mesh's device data first when it changed; returns it.
Mesh& PrepareMeshForDraw(Mesh& mesh);
// The mesh's buffers for the channels (an extra-streams mesh's after its
// own), then DrawMeshBuffers; nothing without buffers.
void DrawMeshSubMesh(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Mesh* extraStreams = nullptr);
// Draws the sub-mesh (every one in order for -1) at matrix with the
// transform type, and puts the device's world matrix back afterwards.
void DrawMeshAtMatrix(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Matrix4x4f& matrix, int32_t transformType);
// The same with transform type 1 (uniform scale).
void DrawMeshAtMatrix(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Matrix4x4f& matrix);
// A mesh whose data lives on the CPU side. On the Metal device (and renderer
// id 18) its vertices, in their own layout and stride, and its indices go
// through a chunk of the dynamic vertex buffer drawn with the mesh's own
// declaration (wanted channels it lacks from the device's defaults); other
// devices draw sub-mesh 0 from the mesh's buffers. Nothing without CPU
// indices, or for vertices split over several streams.
void DrawMeshRaw(GfxDevice& device, uint32_t channels, Mesh& mesh);

// The mesh renderers' node draw: the node's mesh record, the sub-mesh's
// range, the node's own property sheet when it has one.
void DrawMeshNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh);
// The motion-vector draw of a node whose record holds the previous skinned
// vertices as its second buffer: they are bound as one more stream read as
// normals (at most three streams bound before).
void DrawMeshNodeWithPreviousVertices(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh);
// The mesh nodes' clean-up: the node's mesh record released.
void ReleaseMeshNode(RenderNodeQueue& queue, uint32_t nodeIndex);

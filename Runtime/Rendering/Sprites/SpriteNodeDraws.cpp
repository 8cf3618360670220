/*
 * Draws sprite render nodes by copying their vertices and indices into chunks of the dynamic
 * vertex buffer, with colour and flips written into the vertices. A batch is either handed whole
 * to the instancing code or cut into runs of compatible sprites. A run of several is transformed
 * to world space and drawn as one chunk; a run of one goes through the single-node path in object
 * space with its own matrix. Both paths share the vertex writer and the format mask derived from
 * the pass's channels, so the chunk's stride and its vertex declaration agree. The last function
 * drops the references a node holds.
 */
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Mesh/Batching/TransformVertices.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
constexpr uint32_t kSpriteNormalBit = 1u << kVertexChannelNormal;
constexpr uint32_t kSpriteTangentBit = 1u << kVertexChannelTangent;
// Position, colour and first texture coordinates.
constexpr uint32_t kSpriteBaseFormatMask = 13;
// A run's first sprite: at most this many index bytes.
constexpr uint32_t kSpriteBatchMaxIndexBytes = 64000;

// Where a sprite mesh's positions and first texture coordinates are.
struct SpriteVertexSource
{
    const uint8_t* positions;
    uint32_t positionStride;
    const uint8_t* uvs;
    uint32_t uvStride;
};

// Both channels must be there as 32-bit floats, three for positions and two for texture
// coordinates. The output is filled in either case, so it may hold null pointers when the result
// is false.
bool GetSpriteVertexSource(const SharedMeshData& mesh, SpriteVertexSource& out)
{
    const VertexData& vertices = mesh.m_VertexData;
    StrideIterator<Vector3f> position = vertices.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
    StrideIterator<Vector2f> uv = vertices.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0, kChannelFormatFloat32, 2);
    out = SpriteVertexSource{ position.GetPointer(), position.GetStride(), uv.GetPointer(), uv.GetStride() };
    return out.positions != nullptr && out.uvs != nullptr;
}

uint32_t SpriteVertexStride(uint32_t formatMask)
{
    return CalculateVertexSize(int32_t(formatMask), kDefaultChannelFormats);
}

// The vertex colour of a sprite colour, packed as TransformVertices takes it.
uint32_t SpriteColourBits(const ColorRGBAf& color)
{
    ColorRGBA32 packed;
    ConvertColorRGBAToRGBA32(GetSpriteVertexColor(color), packed);
    // Red ends up in the lowest byte: opaque red (255, 0, 0, 255) becomes 0xFF0000FF.
    return uint32_t(packed.r) | (uint32_t(packed.g) << 8) | (uint32_t(packed.b) << 16) | (uint32_t(packed.a) << 24);
}

// What TransformVertices writes for the format: the colour always, the
// default normal and tangent when the format has them; sprites face -z.
uint64_t SpriteTransformFlags(uint32_t formatMask, uint32_t colourBits, bool flipX, bool flipY)
{
    // The packed colour travels in the upper 32 bits of the flags. It is widened before the shift,
    // since shifting a 32-bit value by 32 is undefined.
    uint64_t flags = kTransformAppendColor | kTransformMirroredSign | (uint64_t(colourBits) << 32);
    flags |= (formatMask & kSpriteNormalBit) != 0 ? uint64_t(kTransformAppendNormal) : 0u;
    flags |= (formatMask & kSpriteTangentBit) != 0 ? uint64_t(kTransformAppendTangent) : 0u;
    flags |= flipX ? uint64_t(kTransformMirrorX) : 0u;
    flags |= flipY ? uint64_t(kTransformMirrorY) : 0u;
    return flags;
}

// What a run found of its last four meshes: a run mostly cycles through a
// few sprites of an atlas, so a mesh's channel lookups are made once per
// run rather than once per sprite.
template <class Entry>
class RecentSpriteMeshes
{
public:
    // The entry of mesh, made by make when the mesh is not among them.
    template <class Make>
    Entry& Find(const SharedMeshData* mesh, Make make)
    {
        // Only filled slots are compared, so the null pointers of unused slots are never taken for
        // a match.
        for (uint32_t i = 0; i < m_Count; ++i)
            if (m_Meshes[i] == mesh)
                return m_Entries[i];
        const uint32_t slot = m_Next;
        // The slots form a ring and the oldest entry is replaced first: a fifth distinct mesh
        // takes slot 0 again. A returned reference therefore holds its mesh's entry only until
        // that slot is reused, so use it before calling Find again.
        m_Next = (m_Next + 1) % kRecentSpriteMeshes;
        m_Count = m_Count < kRecentSpriteMeshes ? m_Count + 1 : m_Count;
        m_Meshes[slot] = mesh;
        m_Entries[slot] = make(*mesh);
        return m_Entries[slot];
    }

private:
    static constexpr uint32_t kRecentSpriteMeshes = 4;
    const SharedMeshData* m_Meshes[kRecentSpriteMeshes] = {};
    Entry m_Entries[kRecentSpriteMeshes] = {};
    uint32_t m_Count = 0, m_Next = 0;
};

// Where a mesh's sprite channels are, and whether it has them.
struct SpriteMeshSource
{
    bool found;
    SpriteVertexSource source;
};

// Writes nodes' vertices one after another. The channel lookup is made once
// per mesh of the run, and the colour conversion again only when the colour
// changes.
class SpriteVertexWriter
{
public:
    explicit SpriteVertexWriter(uint32_t formatMask) : m_FormatMask(formatMask) {}

    // One node's vertices into destination; false when its mesh lacks the
    // sprite channels.
    bool Write(void* destination, const Matrix4x4f& matrix, const SpriteNodeData& data)
    {
        // Failed lookups are remembered too, so a mesh without the sprite channels is not searched
        // again while its entry lasts.
        const SpriteMeshSource& mesh = m_Sources.Find(data.meshData, [](const SharedMeshData& shared) {
            SpriteMeshSource found{};
            found.found = GetSpriteVertexSource(shared, found.source);
            return found;
        });
        if (!mesh.found)
            return false;
        // The flag is tested first because m_Color holds no meaningful value before the first
        // node. The comparison is bytewise: equal numbers with different bits, such as 0 and -0,
        // merely cost another conversion.
        if (!m_HasColour || std::memcmp(&data.color, &m_Color, sizeof(m_Color)) != 0)
        {
            m_ColourBits = SpriteColourBits(data.color);
            m_Color = data.color;
            m_HasColour = true;
        }
        const SpriteVertexSource& source = mesh.source;
        TransformVertices(destination, matrix, int32_t(data.meshData->m_VertexData.GetVertexCount()), source.positions, -1, -1, int32_t(source.positionStride),
            source.uvs, (uint64_t(8) << 32) | source.uvStride, SpriteTransformFlags(m_FormatMask, m_ColourBits, data.flipX, data.flipY));
        return true;
    }

private:
    uint32_t m_FormatMask;
    RecentSpriteMeshes<SpriteMeshSource> m_Sources;
    bool m_HasColour = false;
    ColorRGBAf m_Color;
    uint32_t m_ColourBits = 0;
};

void DrawSpriteChunk(GfxDevice& device, const DynamicVBOChunkHandle& chunk, uint32_t channels, uint32_t formatMask)
{
    MeshVertexFormat* format = GetSpriteVertexFormat(channels);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(channels) : nullptr;
    GetDynamicVBO(device).DrawChunk(chunk, channels, formatMask, declaration, nullptr, 0);
}

// An unchecked cast: call it only for nodes whose custom data is a SpriteNodeData. The result may
// be null.
const SpriteNodeData* SpriteDataOf(const RenderNode& node)
{
    return static_cast<const SpriteNodeData*>(node.customData);
}

// The node's mesh is a dynamic-batch candidate (a null mesh never is).
bool IsSpriteBatchCandidate(const SpriteNodeData* data, uint32_t channelCount)
{
    if (data == nullptr || data->meshData == nullptr)
        return false;
    // The more channels a pass reads, the fewer vertices a sprite may have: 100 vertices with 3
    // channels count as 300 against kDynamicBatchMaxVertexChannels.
    const uint32_t vertices = data->meshData->m_VertexData.GetVertexCount();
    const size_t indexBytes = data->meshData->m_IndexBuffer.size();
    return vertices <= kDynamicBatchMaxVertices && indexBytes != 0 && channelCount * vertices <= kDynamicBatchMaxVertexChannels
        && indexBytes < kSpriteBatchMaxIndexBytes;
}

uint32_t CountSpriteChannelBits(uint32_t mask)
{
    uint32_t count = 0;
    // Each step clears the lowest set bit, so 13 (binary 1101) goes to 12, 8 and 0 and counts
    // three.
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

// The nodes of items [first, end) as one chunk in world space.
void DrawSpriteRun(GfxDevice& device, const RenderNode* nodes, const RenderNodeBatchItem* items, uint32_t first, uint32_t end, uint32_t channels)
{
    uint32_t totalVertices = 0, totalIndices = 0;
    for (uint32_t i = first; i < end; ++i)
    {
        // The data and mesh pointers are used without a test: FindSpriteBatchRunEnd lets only
        // candidates with a mesh into a run of more than one.
        const SharedMeshData& mesh = *SpriteDataOf(nodes[items[i].nodeIndex])->meshData;
        totalVertices += mesh.m_VertexData.GetVertexCount();
        totalIndices += mesh.GetIndexCount();
    }
    if (totalVertices == 0 || totalIndices == 0)
        return;
    const uint32_t formatMask = GetSpriteVertexFormatMask(channels);
    const uint32_t stride = SpriteVertexStride(formatMask);
    DynamicVBO& vbo = GetDynamicVBO(device);
    DynamicVBOChunkHandle chunk;
    // The chunk is reserved for the whole run at once, so the totals have to be known before the
    // first vertex is written.
    if (!vbo.GetChunk(stride, totalVertices, totalIndices, kPrimitiveTriangles, &chunk))
        return;
    uint8_t* vertexOut = static_cast<uint8_t*>(chunk.vertexPointer);
    uint16_t* indexOut = static_cast<uint16_t*>(chunk.indexPointer);
    uint32_t vertices = 0, indices = 0;
    SpriteVertexWriter writer(formatMask);
    for (uint32_t i = first; i < end; ++i)
    {
        const RenderNode& node = nodes[items[i].nodeIndex];
        const SpriteNodeData& data = *SpriteDataOf(node);
        const SharedMeshData& mesh = *data.meshData;
        // A skipped sprite advances neither counter, so the next one takes its place and the chunk
        // has no gap.
        if (!writer.Write(vertexOut + size_t(vertices) * stride, node.transform.worldMatrix, data))
            continue;
        // The indices must be copied before the vertex counter moves on, because that counter is
        // the offset they need: after a sprite of four vertices, the next sprite's index 0 has to
        // refer to vertex 4.
        indices += CopyIndicesRebased(indexOut + indices, mesh.GetIndices(), mesh.GetIndexCount(), 0, vertices, false);
        vertices += mesh.m_VertexData.GetVertexCount();
    }
    // The counts really written are passed, which are below the reserved totals when a sprite was
    // skipped.
    vbo.ReleaseChunk(chunk, vertices, indices);
    // The vertices are already in world space; a node's matrix left on the device would transform
    // them a second time.
    device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
    DrawSpriteChunk(device, chunk, channels, formatMask);
}
}

ColorRGBAf GetSpriteVertexColor(const ColorRGBAf& color)
{
    if (GetActiveColorSpace() != kLinearColorSpace)
        return color;
    // Vertex colours reach the shader without the conversion that sRGB textures get, so it is done
    // here. Alpha is not a colour value and stays as it is.
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

uint32_t GetSpriteVertexFormatMask(uint32_t channels)
{
    // Of the pass's channels only normal and tangent have an effect: 13 becomes 15 with a normal
    // and 141 with a tangent. Other bits do not widen the vertex.
    return kSpriteBaseFormatMask | (channels & (kSpriteNormalBit | kSpriteTangentBit));
}

MeshVertexFormat* GetSpriteVertexFormat(uint32_t channels)
{
    // Masks 13, 15, 141 and 143; the manager keeps each format once made.
    ChannelLayout layout = {};
    BuildInterleavedChannelLayout(GetSpriteVertexFormatMask(channels), kDefaultChannelFormats, layout);
    return GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
}

// Finds how far the sprites from first on can share one chunk, and returns the index after the
// last of them. The head sets the channel layout, and items join in order until one is no
// candidate, would exceed a total or differs in its channels. first must be below count. The
// result is at least first + 1, so a caller stepping from run to run always advances.
uint32_t FindSpriteBatchRunEnd(const RenderNode* nodes, const RenderNodeBatchItem* items, uint32_t count, uint32_t first, uint32_t channels,
    bool dynamicBatching)
{
    const uint32_t filled = FillChannelMaskGaps(channels);
    const uint32_t channelCount = CountSpriteChannelBits(filled);
    const SpriteNodeData* head = SpriteDataOf(nodes[items[first].nodeIndex]);
    if (!dynamicBatching || !IsSpriteBatchCandidate(head, channelCount))
        return first + 1;
    // The colour and texture-coordinate channels the pass reads must match.
    const uint32_t extraMask = filled & 0x7Cu;
    const VertexData& headVertices = head->meshData->m_VertexData;
    uint32_t vertices = headVertices.GetVertexCount(), indices = head->meshData->GetIndexCount();
    // Whether a mesh's channels match the head's, found once per mesh.
    RecentSpriteMeshes<bool> matching;
    // The head matches itself, so storing it up front spares the comparison for following sprites
    // that share its mesh.
    matching.Find(head->meshData, [](const SharedMeshData&) { return true; });
    uint32_t end = first + 1;
    for (; end < count; ++end)
    {
        const SpriteNodeData* next = SpriteDataOf(nodes[items[end].nodeIndex]);
        if (!IsSpriteBatchCandidate(next, channelCount))
            break;
        const VertexData& nextVertices = next->meshData->m_VertexData;
        // The totals are tested with the next sprite included. One that would go over is left to
        // start the following run.
        if (vertices + nextVertices.GetVertexCount() > kDynamicBatchMaxTotalVertices || indices + next->meshData->GetIndexCount() > kDynamicBatchMaxIndices)
            break;
        const bool sameChannels = matching.Find(next->meshData, [&](const SharedMeshData& mesh) {
            const VertexData& meshVertices = mesh.m_VertexData;
            // Each mesh is compared with the head, not with its predecessor, so the remembered
            // answers stay true for the whole run. Channels the pass does not need may differ.
            return (meshVertices.GetChannelMask() & filled) == (headVertices.GetChannelMask() & filled)
                && HaveSameExtraChannels(headVertices.GetChannels(), extraMask, meshVertices.GetChannels());
        });
        if (!sameChannels)
            break;
        vertices += nextVertices.GetVertexCount();
        indices += next->meshData->GetIndexCount();
    }
    return end;
}

// Draws one node's mesh through a chunk of its own. It does not set the world matrix, so whoever
// calls it must have done so, as the batch loop below does before each call.
void DrawSpriteNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    const RenderNode& node = queue.GetNodes()[nodeIndex];
    const SpriteNodeData* data = SpriteDataOf(node);
    if (data == nullptr || data->meshData == nullptr)
        return;
    const SharedMeshData& mesh = *data->meshData;
    const uint32_t vertexCount = mesh.m_VertexData.GetVertexCount();
    const uint32_t indexCount = mesh.GetIndexCount();
    if (vertexCount == 0 || indexCount == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = GetDynamicVBO(device);
    const uint32_t formatMask = GetSpriteVertexFormatMask(channels);
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(SpriteVertexStride(formatMask), vertexCount, indexCount, kPrimitiveTriangles, &chunk))
        return;
    // Positions stay in object space: the loop has set the node's matrix.
    const bool written = SpriteVertexWriter(formatMask).Write(chunk.vertexPointer, Matrix4x4f::identity, *data);
    if (written)
        std::copy_n(mesh.GetIndices(), indexCount, static_cast<uint16_t*>(chunk.indexPointer));
    // An obtained chunk is released even when nothing was written, with zero counts, before the
    // function gives up.
    vbo.ReleaseChunk(chunk, written ? vertexCount : 0, written ? indexCount : 0);
    if (!written)
        return;
    if (node.data.customProperties != nullptr)
        device.ApplyPropertySheetShared(*node.data.customProperties);
    DrawSpriteChunk(device, chunk, channels, formatMask);
}

// Draws a batch's items in their given order, as merging only ever joins neighbours. Instanced
// batches leave early, because they need the per-instance colour and flips that the neutral values
// below would replace.
void DrawSpriteNodeBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    if (batch.count == 0)
        return;
    const RenderNode* nodes = queue.GetNodes();
    GfxDevice& device = GetGfxDevice();
    if (batch.instancing != nullptr)
    {
        // Drawn from the render data's device buffers, colour and flips per
        // instance.
        DrawInstancedSprites(device, *batch.instancing, nodes, batch.items, int32_t(batch.count));
        return;
    }
    const RenderNode& firstNode = nodes[batch.items[0].nodeIndex];
    if (firstNode.data.customProperties != nullptr)
        device.ApplyPropertySheetShared(*firstNode.data.customProperties);
    // Colour and flips are written into the vertices on these paths.
    static const int32_t rendererColor = Varnith::MakeFastPropertyName("_RendererColor");
    static const int32_t flip = Varnith::MakeFastPropertyName("_Flip");
    ShaderPropertySheet neutral(kMemTempAlloc);
    // White and unflipped are the neutral factors: a shader that multiplies by these properties
    // would otherwise apply colour and flips on top of those already in the vertices.
    neutral.SetVector(rendererColor, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    neutral.SetVector(flip, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    device.ApplyPropertySheetCopy(neutral);
    for (uint32_t first = 0; first < batch.count;)
    {
        const uint32_t end = FindSpriteBatchRunEnd(nodes, batch.items, batch.count, first, channels, batch.dynamicBatching);
        // A run of one is drawn in object space, which spares it the transformation of its
        // vertices on the CPU.
        if (end - first > 1)
            DrawSpriteRun(device, nodes, batch.items, first, end, channels);
        else
        {
            const RenderNode& node = nodes[batch.items[first].nodeIndex];
            // Set again for every single node, since a preceding run leaves the identity matrix on
            // the device.
            SetupObjectMatrix(device, node.transform.worldMatrix, node.transform.transformType);
            DrawSpriteNode(queue, batch.items[first].nodeIndex, channels, int32_t(batch.items[first].subMeshIndex));
        }
        first = end;
    }
}

// Gives back the node's references to its mesh and rendering data. The SpriteNodeData itself is
// not freed here.
void ReleaseSpriteNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    SpriteNodeData* data = static_cast<SpriteNodeData*>(node.customData);
    if (data == nullptr)
        return;
    if (data->meshData != nullptr)
        data->meshData->Release();
    if (data->renderingData != nullptr)
        data->renderingData->Release();
    // With the pointers cleared, a second call on the same node releases nothing twice, and the
    // draw functions that test for a null mesh skip it.
    data->meshData = nullptr;
    data->renderingData = nullptr;
}

// The compressed mesh's check and its decoder.
#include "Runtime/Graphics/Mesh/Compression/CompressedMesh.h"

#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{

// One row per level from 1 to 3, in the field order position, normal, texture coordinate, colour.
// Tangents are packed with the normal's bits.
const MeshCompressionBits kMeshCompressionLevels[3] = {
    { 20, 8, 16, 8 },
    { 16, 8, 10, 6 },
    { 10, 6, 8, 4 },
};

// What a walk used up. The validity check compares both numbers with what the record can supply
// before the decoder writes through the same walk.
struct PackedSkinWalkEnd
{
    // Vertices touched and bone indices taken.
    uint64_t vertices;
    uint64_t bones;
};

// Walks the stored weights as the decoder lays them out: slot(vertex, slot,
// weight code, bone cursor) for every stored weight and every implied
// fourth one. A vertex ends when its weights reach 31 or after its third
// stored weight (the fourth takes the rest).
template<class Slot>
PackedSkinWalkEnd WalkPackedSkinWeights(const uint32_t* weights, uint32_t count, Slot slot)
{
    // Weights 31, 20, 11, 10, 10, 5 describe three vertices: the first is complete with 31, the
    // second with 20 + 11, and the third stops at its third weight with 25 and gets an implied 6.
    // That takes 1 + 2 + 4 = 7 bone indices for six stored weights.
    uint64_t vertex = 0;
    uint64_t bone = 0;
    uint64_t total = 0;
    int32_t current = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        slot(vertex, current, weights[i], bone++);
        total += weights[i];
        // Reaching the total is tested with >=, so codes that overshoot, such as 20 and then 15,
        // still end the vertex. It also means the subtraction for the implied weight below cannot
        // go under zero.
        if (total >= CompressedMesh::kWeightTotal)
        {
            ++vertex;
            current = 0;
            total = 0;
        }
        else if (current == 2)
        {
            // The fourth weight is not in the stream, but its bone index is, so the bone cursor
            // moves on without the weight cursor.
            slot(vertex, 3, uint32_t(CompressedMesh::kWeightTotal - total), bone++);
            ++vertex;
            current = 0;
            total = 0;
        }
        else
            ++current;
    }
    // A walk that stops inside a vertex has already written to it, so that vertex counts too:
    // weights 31 and 10 touch two vertices.
    return PackedSkinWalkEnd{ current == 0 ? vertex : vertex + 1, bone };
}

// z of a unit vector from x and y; a pair outside the unit circle becomes
// the unit vector (x, y, 0).
inline void RebuildUnitZ(float* xyz, bool positive)
{
    // Quantised x and y can land slightly outside the unit circle. A pair (0.6, 0) gives z = 0.8,
    // while (1, 0.2) gives -0.04 and is scaled back by its length, about 1.02, with z = 0.
    const float zSquared = 1.0f - xyz[0] * xyz[0] - xyz[1] * xyz[1];
    float z = 0.0f;
    if (zSquared >= 0.0f)
        z = std::sqrt(zSquared);
    else
    {
        const float length = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1]);
        xyz[0] /= length;
        xyz[1] /= length;
    }
    // The square root loses the sign of z, which is why the record stores it separately.
    xyz[2] = positive ? z : -z;
}
}

const MeshCompressionBits* GetMeshCompressionBits(uint8_t level)
{
    return level >= 1 && level <= 3 ? &kMeshCompressionLevels[level - 1] : nullptr;
}

CompressedMesh::CompressedMesh()
    : m_UVInfo(0)
{
}

uint32_t CompressedMesh::GetTexCoordChannels(uint8_t dimensions[4]) const
{
    uint32_t mask = 0;
    // With a 2D channel 0 and a 3D channel 1 the value is 0x65: nibble 5 is present with dimension
    // 2, nibble 6 is present with dimension 3. An absent channel still gets a dimension here, so
    // callers must go by the mask.
    if (m_UVInfo != 0)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            const uint32_t nibble = (m_UVInfo >> (4 * k)) & 0xF;
            dimensions[k] = uint8_t((nibble & 3) + 1);
            if ((nibble & 4) != 0)
                mask |= 1u << (kVertexChannelTexCoord0 + k);
        }
        return mask;
    }
    dimensions[0] = dimensions[1] = dimensions[2] = dimensions[3] = 2;
    if (m_UV.IsEmpty())
        return 0;
    mask = 1u << kVertexChannelTexCoord0;
    // The older layout has no channel list, so the item count decides: for 100 vertices, 400 items
    // mean two 2D channels and 200 mean one.
    if (uint64_t(m_UV.m_NumItems) == uint64_t(m_Vertices.m_NumItems / 3) * 4)
        mask |= 1u << kVertexChannelTexCoord1;
    return mask;
}

bool CompressedMesh::IsValid() const
{
    const PackedBitVectorFloat* floats[] = { &m_Vertices, &m_UV, &m_Normals, &m_Tangents, &m_FloatColors };
    const PackedBitVectorInt* ints[] = { &m_NormalSigns, &m_TangentSigns, &m_Weights, &m_BoneIndices, &m_Triangles };
    for (const PackedBitVectorFloat* vector : floats)
        if (!vector->IsValid())
            return false;
    for (const PackedBitVectorInt* vector : ints)
        if (!vector->IsValid())
            return false;
    if (m_Vertices.m_NumItems % 3 != 0)
        return false;
    // The count is held in 64 bits so that the products below cannot wrap and let a wrong count
    // through.
    const uint64_t n = m_Vertices.m_NumItems / 3;
    if (n > kMaxVertexCount || m_Triangles.m_NumItems > kMaxIndexCount)
        return false;
    // An empty vector means the channel is absent. A normal has two packed components and one
    // sign; a tangent has two components and two signs, for z and for w.
    if (!m_Normals.IsEmpty() && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (!m_Tangents.IsEmpty() && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    if (!m_FloatColors.IsEmpty() && m_FloatColors.m_NumItems != 4 * n)
        return false;

    uint8_t dimensions[4];
    const uint32_t texCoords = GetTexCoordChannels(dimensions);
    uint64_t texCoordItems = 0;
    for (int32_t k = 0; k < 4; ++k)
        if ((texCoords & (1u << (kVertexChannelTexCoord0 + k))) != 0)
            texCoordItems += n * dimensions[k];
    // Surplus items are accepted; only a shortage would make the decoder read past the end.
    if (m_UV.m_NumItems < texCoordItems)
        return false;

    if (m_Weights.IsEmpty())
        return true;
    // A vertex takes at most three stored weights and four bone indices.
    if (m_Weights.m_NumItems > 3 * n || m_BoneIndices.m_NumItems > 4 * n)
        return false;
    // The count was bounded just above, so this buffer holds at most three weights for each of
    // 65535 vertices.
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    weights.resize_uninitialized(m_Weights.m_NumItems);
    m_Weights.Unpack(weights.data());
    // The decoder uses this same walk, here with a callback that does nothing, so the check and
    // the decoding cannot disagree about where a vertex ends. A single vertex with weights 10, 10,
    // 5 passes only if four bone indices are stored.
    const PackedSkinWalkEnd end = WalkPackedSkinWeights(weights.data(), m_Weights.m_NumItems, [](uint64_t, int32_t, uint32_t, uint64_t) {});
    return end.vertices <= n && end.bones <= m_BoneIndices.m_NumItems;
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // Checked before the mesh is touched, so a corrupt record changes nothing.
    if (!IsValid())
    {
        ErrorString("Corrupt compressed mesh", mesh.GetInstanceID());
        return false;
    }
    // Everything below writes into the mesh's shared data in place, so the mesh needs data of its
    // own first.
    mesh.UnshareMeshData();
    SharedMeshData& shared = *mesh.m_SharedData;
    // Indices are 16 bits wide, which fits the limit of 65535 vertices.
    const size_t indexBytes = size_t(m_Triangles.m_NumItems) * 2;
    if (!shared.m_IndexBuffer.reserve(indexBytes))
    {
        ErrorString("Corrupt compressed mesh: no memory for its indices", mesh.GetInstanceID());
        return false;
    }
    shared.m_IndexBuffer.resize_uninitialized(indexBytes);
    m_Triangles.Unpack(shared.GetIndices());

    const uint32_t n = m_Vertices.m_NumItems / 3;
    uint8_t dimensions[4];
    uint32_t channels = GetTexCoordChannels(dimensions);
    ChannelFormat formats[kVertexChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    for (int32_t k = 0; k < 4; ++k)
        formats[kVertexChannelTexCoord0 + k] = ChannelFormat{ kChannelFormatFloat32, dimensions[k] };
    channels |= (m_Vertices.IsEmpty() ? 0u : 1u << kVertexChannelVertex) | (m_Normals.IsEmpty() ? 0u : 1u << kVertexChannelNormal)
        | (m_Tangents.IsEmpty() ? 0u : 1u << kVertexChannelTangent) | (m_FloatColors.IsEmpty() ? 0u : 1u << kVertexChannelColor);
    // Colours whose packed range lies inside [0, 1] are stored as four bytes. A range such as 0 to
    // 2.5 would be clipped that way, so the channel becomes four floats instead.
    const bool floatColors = m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f;
    if (floatColors)
        formats[kVertexChannelColor] = ChannelFormat{ kChannelFormatFloat32, 4 };
    uint32_t streams[kVertexStreamCount];
    mesh.GetStreamLayout(streams);
    // The layout must be settled before any channel pointer is taken, since the unpacking below
    // writes straight into the vertex data.
    mesh.ResizeVertices(n, channels, channels, formats, streams);
    mesh.m_StateFlags &= uint8_t(~Mesh::kVertexColorsSwizzled);

    const VertexData& vertices = shared.m_VertexData;
    const auto channelData = [&](int32_t channel) { return vertices.GetChannelDataAndStride(channel); };
    if (!m_Vertices.IsEmpty())
    {
        const ChannelDataAndStride positions = channelData(kVertexChannelVertex);
        m_Vertices.Unpack(reinterpret_cast<float*>(positions.data), 3, int32_t(positions.stride), 0, int32_t(n));
    }
    // Channels lie one after another in the packed vector. With 100 vertices and dimensions 2 and
    // 3, the second channel starts at item 200 and a further one at 500.
    int32_t texCoordItem = 0;
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t channel = kVertexChannelTexCoord0 + k;
        if ((channels & (1u << channel)) == 0)
            continue;
        const ChannelDataAndStride texCoords = channelData(channel);
        m_UV.Unpack(reinterpret_cast<float*>(texCoords.data), dimensions[k], int32_t(texCoords.stride), texCoordItem, int32_t(n));
        texCoordItem += int32_t(n) * dimensions[k];
    }

    dynamic_array<uint32_t> signs(kMemTempAlloc);
    if (!m_Normals.IsEmpty())
    {
        const ChannelDataAndStride normals = channelData(kVertexChannelNormal);
        // Only x and y are unpacked, leaving the third float of each element to be filled in by
        // the loop below.
        m_Normals.Unpack(reinterpret_cast<float*>(normals.data), 2, int32_t(normals.stride), 0, int32_t(n));
        signs.resize_uninitialized(n);
        m_NormalSigns.Unpack(signs.data());
        for (uint32_t v = 0; v < n; ++v)
            RebuildUnitZ(reinterpret_cast<float*>(normals.data + size_t(v) * normals.stride), signs[v] != 0);
    }
    if (!m_Tangents.IsEmpty())
    {
        const ChannelDataAndStride tangents = channelData(kVertexChannelTangent);
        m_Tangents.Unpack(reinterpret_cast<float*>(tangents.data), 2, int32_t(tangents.stride), 0, int32_t(n));
        // Two signs per vertex: the even entry belongs to z, the odd one to w. The w component is
        // kept only as a sign and comes back as exactly 1 or -1.
        signs.resize_uninitialized(size_t(n) * 2);
        m_TangentSigns.Unpack(signs.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            float* tangent = reinterpret_cast<float*>(tangents.data + size_t(v) * tangents.stride);
            RebuildUnitZ(tangent, signs[2 * v] != 0);
            tangent[3] = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
        }
    }
    if (!m_FloatColors.IsEmpty())
    {
        // Unpacking yields floats, so the colours pass through a temporary array before they are
        // written in the chosen format.
        dynamic_array<ColorRGBAf> colors(kMemTempAlloc);
        colors.resize_uninitialized(n);
        m_FloatColors.Unpack(&colors.data()->r, 4, sizeof(ColorRGBAf), 0, int32_t(n));
        const ChannelDataAndStride target = channelData(kVertexChannelColor);
        for (uint32_t v = 0; v < n; ++v)
        {
            uint8_t* element = target.data + size_t(v) * target.stride;
            if (floatColors)
                std::memcpy(element, &colors[v], sizeof(ColorRGBAf));
            else
                ConvertColorRGBAToRGBA32(colors[v], *reinterpret_cast<ColorRGBA32*>(element));
        }
        if (!floatColors && GetGraphicsCaps().needsSwappedVertexColors)
            mesh.m_StateFlags |= Mesh::kVertexColorsSwizzled;
    }

    if (!m_Weights.IsEmpty())
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc);
        weights.resize_uninitialized(m_Weights.m_NumItems);
        m_Weights.Unpack(weights.data());
        dynamic_array<uint32_t> bones(kMemTempAlloc);
        bones.resize_uninitialized(m_BoneIndices.m_NumItems);
        m_BoneIndices.Unpack(bones.data());
        // Cleared before resizing so that every influence starts from the default; the walk writes
        // only the slots it visits and may end before the last vertex.
        shared.m_Skin.clear();
        shared.m_Skin.resize_initialized(n, BoneInfluence{});
        BoneInfluence* skin = shared.m_Skin.data();
        // The earlier check has shown that the vertex and bone cursors stay in range, so neither
        // is tested here. Weights 10, 10, 5 become 10/31, 10/31, 5/31 and an implied 6/31, which
        // add up to 1.
        WalkPackedSkinWeights(weights.data(), m_Weights.m_NumItems, [&](uint64_t vertex, int32_t slot, uint32_t weight, uint64_t bone) {
            skin[vertex].weight[slot] = float(weight) / float(CompressedMesh::kWeightTotal);
            skin[vertex].boneIndex[slot] = int32_t(bones[bone]);
        });
        // Caches built from the previous skin no longer match the weights just written.
        mesh.ReleaseSkinCaches();
    }
    mesh.m_StateFlags |= Mesh::kVerticesChanged | Mesh::kIndicesChanged;
    return true;
}

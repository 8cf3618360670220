// The compressed mesh's encoder: a mesh's channels read as floats and packed
// with the bits of the compression level.
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Mesh/Compression/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
// A weight in 31sts, truncated; weights outside [0, 1] (or NaN) are held
// to it, so a stored weight is never more than the whole.
uint32_t QuantiseSkinWeight(float weight)
{
    // For example 0.5 gives 15.5 and is stored as 15, while 2.0 gives 62 and is held to 31. The
    // limit is applied while the value is still a float because converting an out-of-range float
    // to an integer is undefined. NaN fails the comparison and becomes 0.
    const float scaled = weight * float(CompressedMesh::kWeightTotal);
    return scaled > 0.0f ? std::min(uint32_t(std::min(scaled, float(CompressedMesh::kWeightTotal))), CompressedMesh::kWeightTotal) : 0u;
}

void PackSkinWeights(const BoneInfluence* skin, uint32_t count, PackedBitVectorInt& weightsOut, PackedBitVectorInt& bonesOut)
{
    // A running total up to this limit means the vertex is still short of 31.
    const uint32_t limit = CompressedMesh::kWeightTotal - 1;
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    weights.reserve(size_t(count) * 3);
    bones.reserve(size_t(count) * 4);
    for (uint32_t v = 0; v < count; ++v)
    {
        const BoneInfluence& influence = skin[v];
        // Finds the last slot in use, ignoring trailing zeros. It stops at slot 0, so a vertex
        // with no weight at all still stores one entry and keeps its place in the stream.
        int32_t last = 3;
        while (last > 0 && influence.weight[last] == 0.0f)
            --last;
        uint32_t total = 0;
        // Stops as soon as the total reaches 31, because the decoder ends the vertex there and
        // would take further entries for the next one.
        for (int32_t slot = 0; slot < 3 && slot <= last && total <= limit; ++slot)
        {
            const uint32_t weight = QuantiseSkinWeight(influence.weight[slot]);
            weights.push_back(weight);
            bones.push_back(uint32_t(influence.boneIndex[slot]));
            total += weight;
        }
        // Four weights of 0.25 store 7, 7, 7 and only the bone of the fourth, which the decoder
        // gives the remaining 10. With fewer slots the truncation loss goes to the last stored
        // weight: 0.5 and 0.5 become 15 and 16. Left at 30, the decoder would read the next
        // vertex's weight as part of this one.
        if (last == 3 && total <= limit)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        else if (total <= limit)
            weights.back() += CompressedMesh::kWeightTotal - total;
    }
    weightsOut.Pack(weights.data(), uint32_t(weights.size()));
    bonesOut.Pack(bones.data(), uint32_t(bones.size()));
}
}

void CompressedMesh::Compress(const Mesh& mesh, const MeshCompressionBits& bits)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const VertexData& vertices = shared.m_VertexData;
    const uint32_t n = vertices.GetVertexCount();
    const int32_t chunks = int32_t(n);
    dynamic_array<float> values(kMemTempAlloc);
    // All calls share one buffer, so a returned pointer holds only until the next call; each
    // channel is packed before another is read.
    const auto readChannel = [&](int32_t channel, int32_t dimension) {
        values.resize_uninitialized(size_t(n) * dimension);
        mesh.GetChannelAsFloats(channel, dimension, values.data());
        return values.data();
    };
    dynamic_array<uint32_t> signs(kMemTempAlloc);

    if (vertices.HasChannel(kVertexChannelVertex))
        m_Vertices.Pack(readChannel(kVertexChannelVertex, 3), 3, 3 * sizeof(float), chunks, bits.position, false);
    m_Triangles.Pack(shared.GetIndices(), shared.GetIndexCount());

    // The present texture-coordinate channels one after another, each with
    // its own dimension.
    m_UVInfo = 0;
    size_t texCoordCount = 0;
    // This pass records the layout and the total size, and the next one copies the data. A 2D
    // channel 0 and a 4D channel 2 give 0x705.
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t channel = kVertexChannelTexCoord0 + k;
        if (!vertices.HasChannel(channel))
            continue;
        const int32_t dimension = vertices.GetChannel(channel).dimension;
        m_UVInfo |= uint32_t((dimension - 1) | 4) << (4 * k);
        texCoordCount += size_t(n) * dimension;
    }
    dynamic_array<float> texCoords(kMemTempAlloc);
    texCoords.resize_uninitialized(texCoordCount);
    // Absent channels take no room, so the offsets match the item cursor the decoder advances.
    for (int32_t k = 0, offset = 0; k < 4; ++k)
    {
        const int32_t channel = kVertexChannelTexCoord0 + k;
        if (!vertices.HasChannel(channel))
            continue;
        const int32_t dimension = vertices.GetChannel(channel).dimension;
        mesh.GetChannelAsFloats(channel, dimension, texCoords.data() + offset);
        offset += int32_t(n) * dimension;
    }
    if (!texCoords.empty())
        m_UV.Pack(texCoords.data(), int32_t(texCoords.size()), 0, 1, bits.texCoord, true);

    if (vertices.HasChannel(kVertexChannelNormal))
    {
        const float* normals = readChannel(kVertexChannelNormal, 3);
        // Takes x and y from each group of three floats; z is reduced to its sign.
        m_Normals.Pack(normals, 2, 3 * sizeof(float), chunks, bits.normal, false);
        signs.resize_uninitialized(n);
        for (uint32_t v = 0; v < n; ++v)
            signs[v] = normals[v * 3 + 2] > 0.0f ? 1 : 0;
        m_NormalSigns.Pack(signs.data(), n);
    }
    if (vertices.HasChannel(kVertexChannelTangent))
    {
        const float* tangents = readChannel(kVertexChannelTangent, 4);
        // The same scheme with a stride of four floats, at the precision of the normals.
        m_Tangents.Pack(tangents, 2, 4 * sizeof(float), chunks, bits.normal, false);
        signs.resize_uninitialized(size_t(n) * 2);
        for (uint32_t v = 0; v < n; ++v)
        {
            // The decoder expects the z sign first and the w sign second for each vertex. Zero
            // counts as negative in both.
            signs[2 * v] = tangents[v * 4 + 2] > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[v * 4 + 3] > 0.0f ? 1 : 0;
        }
        m_TangentSigns.Pack(signs.data(), n * 2);
    }
    if (vertices.HasChannel(kVertexChannelColor))
        m_FloatColors.Pack(readChannel(kVertexChannelColor, 4), 4, 4 * sizeof(float), chunks, bits.color, false);

    if (!shared.m_Skin.empty())
        PackSkinWeights(shared.m_Skin.data(), uint32_t(shared.m_Skin.size()), m_Weights, m_BoneIndices);
}

// Blend-shape weighting: frame selection by full weights and the delta sums.
#include "Runtime/Graphics/Mesh/Skinning/BlendShapes.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace
{
const float kBlendShapeWeightEpsilon = 1e-4f;

// Calls apply(shape, frameWeight) for the frames a channel's weight selects;
// frames and full weights past the data are never read.
template<class ApplyFrame>
void ForEachWeightedBlendShapeFrame(const BlendShapeData& shapes, const MeshBlendShapeChannel& channel, float weight, ApplyFrame&& apply)
{
    if (channel.frameIndex < 0 || channel.frameCount <= 0)
        return;
    const size_t first = size_t(channel.frameIndex);
    const size_t count = size_t(channel.frameCount);
    if (first + count > shapes.shapes.size() || first + count > shapes.fullWeights.size())
        return;
    const float* fullWeights = shapes.fullWeights.data() + first;
    const auto applyWeighted = [&](size_t frame, float frameWeight) {
        if (frameWeight > kBlendShapeWeightEpsilon)
            apply(shapes.shapes[first + frame], std::min(frameWeight, 1.0f));
    };
    if (count == 1 || weight < fullWeights[0])
    {
        applyWeighted(0, weight / fullWeights[0]);
        return;
    }
    size_t frame = 0;
    while (frame < count - 1 && fullWeights[frame + 1] < weight)
        ++frame;
    if (frame == count - 1)
    {
        applyWeighted(frame, 1.0f);
        return;
    }
    const float span = fullWeights[frame + 1] - fullWeights[frame];
    const float t = span > 0.0f ? (weight - fullWeights[frame]) / span : 1.0f;
    applyWeighted(frame, 1.0f - t);
    applyWeighted(frame + 1, t);
}

template<class ApplyFrame>
void ForEachWeightedBlendShapeChannel(const BlendShapeData& shapes, const float* weights, uint32_t weightCount, ApplyFrame&& apply)
{
    const size_t channelCount = std::min(size_t(weightCount), shapes.channels.size());
    for (size_t channel = 0; channel < channelCount; ++channel)
        if (weights[channel] > kBlendShapeWeightEpsilon)
            ForEachWeightedBlendShapeFrame(shapes, shapes.channels[channel], weights[channel], apply);
}

void AddScaledDelta(uint8_t* vertex, uint32_t offset, const Vector3f& delta, float weight)
{
    float value[3];
    std::memcpy(value, vertex + offset, sizeof(value));
    value[0] += delta.x * weight;
    value[1] += delta.y * weight;
    value[2] += delta.z * weight;
    std::memcpy(vertex + offset, value, sizeof(value));
}
}

void ApplyBlendShapes(const void* source, void* destination, uint32_t vertexCount, const BlendShapeVertexLayout& layout,
    const float* weights, uint32_t weightCount, const BlendShapeData& shapes)
{
    std::memcpy(destination, source, size_t(vertexCount) * layout.stride);
    uint8_t* vertices = static_cast<uint8_t*>(destination);
    ForEachWeightedBlendShapeChannel(shapes, weights, weightCount, [&](const MeshBlendShape& shape, float weight) {
        const bool normals = layout.hasNormals && shape.hasNormals;
        const bool tangents = normals && layout.hasTangents && shape.hasTangents;
        const size_t end = std::min(size_t(shape.firstVertex) + shape.vertexCount, shapes.vertices.size());
        for (size_t i = shape.firstVertex; i < end; ++i)
        {
            const BlendShapeVertex& delta = shapes.vertices[i];
            if (delta.index >= vertexCount)
                continue;
            uint8_t* vertex = vertices + size_t(delta.index) * layout.stride;
            AddScaledDelta(vertex, 0, delta.vertex, weight);
            if (normals)
                AddScaledDelta(vertex, layout.normalOffset, delta.normal, weight);
            if (tangents)
                AddScaledDelta(vertex, layout.tangentOffset, delta.tangent, weight);
        }
    });
}

void ApplyBlendShapesToVertices(const uint32_t vertexIndices[4], const BlendShapeData& shapes, const float* weights, uint32_t weightCount,
    float positions[12], float* normals)
{
    ForEachWeightedBlendShapeChannel(shapes, weights, weightCount, [&](const MeshBlendShape& shape, float weight) {
        const size_t end = std::min(size_t(shape.firstVertex) + shape.vertexCount, shapes.vertices.size());
        const BlendShapeVertex* begin = shapes.vertices.data() + std::min(size_t(shape.firstVertex), end);
        const BlendShapeVertex* last = shapes.vertices.data() + end;
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            const BlendShapeVertex* found = std::lower_bound(begin, last, vertexIndices[lane],
                [](const BlendShapeVertex& v, uint32_t index) { return v.index < index; });
            if (found == last || found->index != vertexIndices[lane])
                continue;
            positions[lane] += found->vertex.x * weight;
            positions[4 + lane] += found->vertex.y * weight;
            positions[8 + lane] += found->vertex.z * weight;
            if (normals != nullptr && shape.hasNormals)
            {
                normals[lane] += found->normal.x * weight;
                normals[4 + lane] += found->normal.y * weight;
                normals[8 + lane] += found->normal.z * weight;
            }
        }
    });
}

#include "Runtime/Lighting/Probes/ProxyVolumeFill.h"

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Lighting/Probes/ProxyVolumeBounds.h"
#include "Runtime/Lighting/Probes/ProxyVolumeTextures.h"
#include "Runtime/Lighting/Probes/TetrahedronSearch.h"
#include "Runtime/Rendering/RenderLoops/LightProbeSampling.h"

namespace
{
struct ProxyVolumeSample
{
    Vector3f position;
    uint32_t texels[4];
};

// One job's samples with its own copy of the probes and of the start cell.
struct ProxyVolumeFillChunk
{
    LightProbesView probes;
    int32_t hint;
    bool rotated;
    float* pixels;
    ProxyVolumeSample samples[kProxyVolumeSamplesPerJob];
    uint32_t sampleCount;
};

// The four texels cell (x, y, z) owns.
void GetProxyVolumeTexelIndices(const uint32_t (&resolution)[3], uint32_t x, uint32_t y, uint32_t z, uint32_t (&out)[4])
{
    const uint32_t rowStart = (z * resolution[1] + y) * 4 * resolution[0];
    for (uint32_t t = 0; t < 4; ++t)
        out[t] = rowStart + t * resolution[0] + x;
}

// A sample's four texels, each rotated by one when asked.
void MakeProxyVolumeTexels(const float* sh, const float (&occlusion)[4], bool rotated, float (&out)[4][4])
{
    float texels[4][4];
    for (int32_t c = 0; c < 3; ++c)
    {
        const float* channel = sh + 9 * c;
        texels[c][0] = channel[3];
        texels[c][1] = channel[1];
        texels[c][2] = channel[2];
        texels[c][3] = channel[0] - channel[6];
    }
    for (int32_t i = 0; i < 4; ++i)
        texels[3][i] = occlusion[i];
    for (int32_t t = 0; t < 4; ++t)
        for (int32_t i = 0; i < 4; ++i)
            out[t][i] = rotated ? texels[t][(i + 3) & 3] : texels[t][i];
}

void FillVolumeChunkJob(void* userData, uint32_t jobIndex)
{
    ProxyVolumeFillChunk& chunk = static_cast<ProxyVolumeFillChunk*>(userData)[jobIndex];
    int32_t hint = chunk.hint;
    for (uint32_t i = 0; i < chunk.sampleCount; ++i)
    {
        const ProxyVolumeSample& sample = chunk.samples[i];
        LightProbePositionRecord record;
        FindTetrahedron(chunk.probes, sample.position, hint, record);
        float coefficients[kLightProbeCoefficientCount];
        InterpolateProbeCoefficients(chunk.probes, record, coefficients);
        Vector4f occlusion(1, 1, 1, 1);
        InterpolateProbeOcclusion(chunk.probes, record, occlusion);
        const float occlusions[4] = { occlusion.x, occlusion.y, occlusion.z, occlusion.w };
        float texels[4][4];
        MakeProxyVolumeTexels(coefficients, occlusions, chunk.rotated, texels);
        for (int32_t t = 0; t < 4; ++t)
            for (int32_t c = 0; c < 4; ++c)
                chunk.pixels[size_t(sample.texels[t]) * 4 + size_t(c)] = texels[t][c];
        hint = record.index;
    }
}
}

void FillVolumeCoefficients(LightProbeProxyVolume& volume, const LightProbesView& probes)
{
    volume.currentTexture ^= 1;
    Texture3D* texture = GetCurrentVolumeTexture(volume);
    if (texture == nullptr || texture->GetPixels() == nullptr)
        return;
    const uint32_t(&resolution)[3] = volume.resolution;
    const uint32_t total = resolution[0] * resolution[1] * resolution[2];
    const uint32_t chunkCount = (total + kProxyVolumeSamplesPerJob - 1) / kProxyVolumeSamplesPerJob;
    if (chunkCount == 0)
        return;
    dynamic_array<ProxyVolumeFillChunk> chunks(kMemTempJobAlloc);
    chunks.resize_uninitialized(chunkCount);
    const ProxyVolumeFillChunk shared{ probes, GetVolumeTetrahedronHint(volume), GetGraphicsCaps().supportsTextureFormat[kTexFormatARGBFloat] == 0,
        reinterpret_cast<float*>(texture->GetPixels()), {}, 0 };

    const AABB grid = GetVolumeGridBox(volume);
    Matrix4x4f toWorld;
    const bool transformed = GetVolumeLocalToWorld(volume, toWorld);
    const Vector3f first = grid.m_Center - grid.m_Extent;
    uint32_t sampleIndex = 0;
    for (uint32_t z = 0; z < resolution[2]; ++z)
        for (uint32_t y = 0; y < resolution[1]; ++y)
            for (uint32_t x = 0; x < resolution[0]; ++x, ++sampleIndex)
            {
                ProxyVolumeFillChunk& chunk = chunks[sampleIndex / kProxyVolumeSamplesPerJob];
                if (sampleIndex % kProxyVolumeSamplesPerJob == 0)
                    chunk = shared;
                ProxyVolumeSample& sample = chunk.samples[chunk.sampleCount++];
                const float cell[3] = { float(x), float(y), float(z) };
                for (int32_t axis = 0; axis < 3; ++axis)
                    sample.position[axis] = first[axis] + (cell[axis] + 0.5f) * 2.0f * grid.m_Extent[axis] / float(resolution[axis]);
                if (transformed)
                    sample.position = toWorld.MultiplyPoint3(sample.position);
                GetProxyVolumeTexelIndices(resolution, x, y, z, sample.texels);
            }

    JobFence fence;
    ScheduleParallelJobs(fence, &FillVolumeChunkJob, chunks.data(), chunkCount, nullptr);
    WaitForJobFence(fence);
}

/*
 * Walks one object's light list in sorted order and gives each light a role until the slots run
 * out: main light, pixel light, vertex light, then spherical harmonics. BuildObjectLightingBlock
 * drives this. It collects vertex lights in a local array while pixel lights go straight into the
 * shared runs, then appends the vertex lights so that one index range covers both. Probe
 * coefficients and occlusion come last, because the occlusion pass walks the finished run through
 * the block's first index and counts.
 */
#include "Runtime/Lighting/Forward/ForwardLighting.h"
#include "Runtime/Rendering/RenderLoops/LightProbeSampling.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Math/SphericalHarmonics.h"

namespace
{
const float kImportanceBias = 1000.0f;
const int32_t kForwardRenderModeAuto = 0;
const int32_t kForwardRenderModeImportant = 1;
const int32_t kForwardRenderModeNotImportant = 2;

ColorRGBAf ScaledColour(const ColorRGBAf& c, float s) { return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s); }

// Places a light between its two neighbours in the descending importance order: near 1 when it
// ties with the one before, 0 when it ties with the one after. Importances 12, 6, 4 give (6 - 4) /
// (12 - 4 + 0.001), about 0.25. The small constant keeps the division defined when all three are
// equal.
float BlendFade(const float* importance, int32_t index)
{
    const float fade = (importance[index] - importance[index + 1]) / (importance[index - 1] - importance[index + 1] + 0.001f);
    return std::clamp(fade, 0.0f, 1.0f);
}

bool FadesAround(const float* importance, int32_t index, int32_t count)
{
    // BlendFade reads both neighbours, so the first and last entries cannot fade. A spread of a
    // whole bias step means the neighbours are too far apart in the order to be about to swap.
    return index > 0 && index < count - 1 && importance[index - 1] - importance[index + 1] < kImportanceBias;
}
}

void ComputeLightAttenuation4(const float* squaredDistances, const float* squaredRanges, float* out)
{
    // The curve does not reach zero at the range: there the result is 1 / 26, about 0.04.
    for (int32_t i = 0; i < 4; ++i)
        out[i] = 1.0f / (25.0f / squaredRanges[i] * squaredDistances[i] + 1.0f);
}

float GetRenderModeImportanceBias(int32_t renderMode)
{
    if (renderMode == kForwardRenderModeImportant)
        return kImportanceBias;
    // Unknown modes count as automatic and get no bias.
    return renderMode == kForwardRenderModeNotImportant ? -kImportanceBias : 0.0f;
}

void AddLightToSphericalHarmonics(const AABB& bounds, const CameraLight& light, ForwardLightBlock& block, float weight)
{
    const SharedLightData& data = *light.lightData;
    Vector3f direction;
    ColorRGBAf colour = data.finalColor;
    if (light.type == kLightTypeDirectional)
        direction = -data.localToWorld.GetAxisZ();
    else
    {
        // Points from the object to the light, the same sense as the negated forward axis used for
        // directional lights. A light almost at the centre has no usable direction and gets the
        // zero vector.
        const Vector3f apart = data.localToWorld.GetPosition() - bounds.m_Center;
        const float squared = Dot(apart, apart);
        direction = squared > 0.00001f ? apart / std::sqrt(squared) : Vector3f(0, 0, 0);
        const float r2 = Dot(bounds.m_Extent, bounds.m_Extent);
        const float range = light.type == kLightTypeArea ? data.areaRange : data.m_Range;
        const float R2 = range * range;
        // The distance is never taken as less than the bounds' radius, so a light inside a large
        // object does not light all of it at full strength.
        float attenuation = 1.0f / (25.0f / R2 * std::max(squared, r2) + 1.0f);
        // A light smaller than the object is dimmed further, as it reaches only part of it. With a
        // squared range of 1 and a squared radius of 4, the attenuation of at most 1 / 101 is
        // quartered.
        if (R2 < r2)
            attenuation *= R2 / r2;
        colour = ScaledColour(colour, attenuation);
    }
    SphericalHarmonicsL2 sh;
    std::memcpy(sh.coefficients, block.sh, sizeof(block.sh));
    sh.AddDirectionalLight(direction, ScaledColour(colour, weight));
    std::memcpy(block.sh, sh.coefficients, sizeof(block.sh));
}

void BuildObjectLightingBlock(const SharedRendererSceneLight* list, int32_t count, const CameraLightList& lights, const RenderNode& node,
    bool listHasFading, const ObjectLightingSettings& settings, ForwardLightRuns& runs, ForwardLightBlock& block)
{
    const uint32_t flags = settings.flags;
    const bool vertexLit = (flags & kObjectLightingVertexLit) != 0;
    const bool lightmapped = (flags & kObjectLightingLightmapped) != 0;
    // Fading lights only light vertex-lit objects.
    dynamic_array<SharedRendererSceneLight> kept(kMemTempAlloc);
    if (listHasFading && !vertexLit)
    {
        for (int32_t i = 0; i < count; ++i)
            if (!lights.lights[size_t(list[i].lightIndex)].fading)
                kept.push_back(list[i]);
        // From here on list points into kept, and every index below, including those into
        // importance, counts the filtered entries.
        list = kept.data();
        count = int32_t(kept.size());
    }
    block = ForwardLightBlock{};
    block.mainLightFade = 1.0f;
    block.lastLightBlend[0] = block.lastLightBlend[1] = 1.0f;
    // Has to precede the first push, as the block's lights are later found in runs counting from
    // its firstLight.
    BeginForwardLightRun(block, runs);
    auto light = [&](int32_t i) -> const CameraLight& { return lights.lights[size_t(list[i].lightIndex)]; };
    if (vertexLit)
    {
        const int32_t n = std::min(count, int32_t(kMaxVertexLitLights));
        block.vertexLightCount = n;
        for (int32_t i = 0; i < n; ++i)
            runs.push_back(ForwardBlockLight{ &light(i), 1.0f });
        if ((flags & kObjectLightingProbeLit) != 0)
            ComputeLightOcclusionFactors(block, runs, node, settings);
        // Vertex-lit objects get no main light, harmonics or blending between roles.
        return;
    }
    const CameraLight* main = nullptr;
    if (lights.hasMainLight && !lights.lights.empty())
    {
        const CameraLight& first = lights.lights[0];
        // The main light must include the node's layer in its mask and have no cookie; otherwise
        // the loop below may choose another directional light.
        if ((first.cullingMask & (1u << (uint32_t(node.layer) & 31u))) != 0 && !first.hasCookie)
            main = &first;
    }
    if ((flags & kObjectLightingProbeLit) == 0 && settings.ambientSH != nullptr)
        std::memcpy(block.sh, settings.ambientSH, sizeof(block.sh));
    // Pixel lights go straight into the run; the vertex lights follow them
    // once the boundary light is known.
    const CameraLight* vertex[kMaxVertexLights + 1];
    int32_t pixelCount = 0, vertexCount = 0;
    if ((flags & kObjectLightingMainLightOnly) == 0)
    {
        dynamic_array<float> importance(kMemTempAlloc);
        importance.resize_uninitialized(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            importance[size_t(i)] = list[i].key;
        int32_t boundary = -1;
        for (int32_t i = 0; i < count; ++i)
        {
            if (list[i].lightIndex == 0 && main != nullptr)
                continue;
            const CameraLight& d = light(i);
            const int32_t mode = d.renderMode;
            if (main == nullptr && d.type == kLightTypeDirectional && !d.hasCookie && mode != kForwardRenderModeNotImportant)
            {
                main = &d;
                continue;
            }
            // Important lights ignore the limit but still use it up: with a limit of 2, two
            // important lights leave no pixel slot for an automatic one.
            const bool perPixel = (flags & kObjectLightingNoPixelLights) == 0
                && (mode == kForwardRenderModeImportant || (mode == kForwardRenderModeAuto && pixelCount < settings.maxPixelLights));
            if (perPixel)
            {
                runs.push_back(ForwardBlockLight{ &d, 1.0f });
                // Only an automatic light that takes the last slot can lose it to a small change
                // in importance, so only that one is blended.
                if (++pixelCount == settings.maxPixelLights && mode != kForwardRenderModeImportant)
                    boundary = i;
            }
            else if (lightmapped)
                continue;
            else if (d.type == kLightTypeDirectional || vertexCount == kMaxVertexLights)
                AddLightToSphericalHarmonics(node.transform.worldBounds, d, block, 1.0f);
            else
                vertex[vertexCount++] = &d;
        }
        int32_t last = pixelCount + vertexCount - 1;
        if (boundary >= 0 && FadesAround(importance.data(), boundary, count))
        {
            const float fade = BlendFade(importance.data(), boundary);
            block.lastLightBlend[0] = fade;
            if (!lightmapped)
            {
                const CameraLight& d = light(boundary);
                // What the pixel pass loses by the fade is handed to the next role: at a fade of
                // 0.25, a directional light puts 0.75 of itself into the harmonics.
                if (d.type == kLightTypeDirectional)
                    AddLightToSphericalHarmonics(node.transform.worldBounds, d, block, 1.0f - fade);
                else
                {
                    if (vertexCount == kMaxVertexLights)
                        --last;
                    // Makes room at the front for the boundary light. With four vertex lights
                    // present, the array's spare fifth slot takes the displaced one and the count
                    // stays at four.
                    std::copy_backward(vertex, vertex + vertexCount, vertex + vertexCount + 1);
                    // No vertex light has been pushed yet, so the run still ends with a pixel
                    // light.
                    vertex[0] = static_cast<const CameraLight*>(runs.back().light);
                    vertexCount = std::min(vertexCount + 1, int32_t(kMaxVertexLights));
                }
            }
        }
        if (vertexCount > 0 && FadesAround(importance.data(), last, count))
            block.lastLightBlend[1] = BlendFade(importance.data(), last);
    }
    block.mainLight = main;
    block.pixelLightCount = pixelCount;
    block.vertexLightCount = vertexCount;
    for (int32_t i = 0; i < vertexCount; ++i)
        runs.push_back(ForwardBlockLight{ vertex[i], 1.0f });
    if ((flags & kObjectLightingProbeLit) != 0 && settings.probes != nullptr)
    {
        const uint32_t usage = node.data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask);
        if (usage == kLightProbeUsageBlendProbes || usage == kLightProbeUsageProxyVolume)
        {
            float probeSH[kLightProbeCoefficientCount];
            if ((node.data.GetFlags() & kRendererSingleProbeBit) != 0)
                GetProbeCoefficients(*settings.probes, node.probePosition.index, probeSH);
            else
                InterpolateProbeCoefficients(*settings.probes, node.probePosition, probeSH);
            // Added rather than copied, because the loop may already have put lights into the
            // harmonics.
            for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
                block.sh[i] += probeSH[i];
        }
        ComputeLightOcclusionFactors(block, runs, node, settings);
    }
}

void ComputeLightOcclusionFactors(ForwardLightBlock& block, ForwardLightRuns& runs, const RenderNode& node, const ObjectLightingSettings& settings)
{
    // Without probes the fades keep the 1 they were given when the block was built.
    if (settings.probes == nullptr)
        return;
    const LightProbesView& probes = *settings.probes;
    const bool single = (node.data.GetFlags() & kRendererSingleProbeBit) != 0;
    auto factor = [&](const void* light) {
        const int32_t index = static_cast<const CameraLight*>(light)->probeOcclusionLightIndex;
        if (index == -1)
            return 1.0f;
        const float occlusion = single ? SingleProbeOcclusionForLight(probes, node.probePosition.index, index)
                                       : ProbeOcclusionForLight(probes, node.probePosition, index);
        // The fade lifts occluded lights towards full strength: 0.7 plus 0.5 is held at 1.
        return std::clamp(occlusion + settings.occlusionFade, 0.0f, 1.0f);
    };
    if (block.mainLight != nullptr)
        block.mainLightFade = factor(block.mainLight);
    for (int32_t i = 0; i < block.GetLightCount(); ++i)
        runs[block.firstLight + uint32_t(i)].fade = factor(runs[block.firstLight + uint32_t(i)].light);
}

#pragma once
// Which of an object's lights light it per pixel, per vertex or through its
// spherical harmonics in the forward passes, with fades so that lights
// change role smoothly as their importance changes; the attenuation curve
// and the importance bias the per-object light lists sort by.
#include <cstdint>
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"

enum ObjectLightingFlags : uint32_t
{
    // Lights that are not per-pixel are dropped.
    kObjectLightingLightmapped = 1u << 0,
    // Up to eight lights, all per vertex.
    kObjectLightingVertexLit = 1u << 1,
    // The harmonics come from the light probes.
    kObjectLightingProbeLit = 1u << 2,
    // The pass has no additional per-pixel lights.
    kObjectLightingNoPixelLights = 1u << 3,
    kObjectLightingMainLightOnly = 1u << 4
};

struct ObjectLightingSettings
{
    uint32_t flags = 0;
    int32_t maxPixelLights = 0;
    // The ambient light's 27 coefficients.
    const float* ambientSH = nullptr;
    // With kObjectLightingProbeLit: the frame's light probes.
    const LightProbesView* probes = nullptr;
    // Added to a probe-occluded light's factor.
    float occlusionFade = 0.0f;
};

enum { kMaxVertexLights = 4, kMaxVertexLitLights = 8 };

// Four lights at once: 1 / (25 / range^2 x distance^2 + 1).
void ComputeLightAttenuation4(const float* squaredDistances, const float* squaredRanges, float* out);
// 0 automatic, +1000 important, -1000 not important.
float GetRenderModeImportanceBias(int32_t renderMode);

// The block of one object from its sorted light run, its pixel and then
// its vertex lights appended to runs.
void BuildObjectLightingBlock(const SharedRendererSceneLight* list, int32_t count, const CameraLightList& lights, const RenderNode& node,
    bool listHasFading, const ObjectLightingSettings& settings, ForwardLightRuns& runs, ForwardLightBlock& block);
// With probe lighting, the factor of each of the block's lights (and of its
// main light) from the probes' baked occlusion: 1 for a light the probes do
// not occlude, else the node's single probe's or its tetrahedron's blended
// occlusion of the light plus the fade, within 0..1.
void ComputeLightOcclusionFactors(ForwardLightBlock& block, ForwardLightRuns& runs, const RenderNode& node, const ObjectLightingSettings& settings);
// Adds one light, attenuated to the object's bounds, to the block's
// harmonics.
void AddLightToSphericalHarmonics(const AABB& bounds, const CameraLight& light, ForwardLightBlock& block, float weight);

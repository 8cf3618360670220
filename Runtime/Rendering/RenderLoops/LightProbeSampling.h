#pragma once
// Light-probe sampling for render nodes: the spherical-harmonics lighting
// and the baked occlusion of up to four mixed lights at a node's place in
// the probes' tetrahedra (or at its single probe), the per-node setters the
// loops call between draws, and the proxy-volume record of an index. The
// probe data is the lighting's; every index read from it is checked.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/Modules/LightModule.h"

struct RenderNode;

// The probe's coefficients (zero for an index outside the probes) plus its
// real-time contribution times the real-time intensity where that array
// covers it.
void GetProbeCoefficients(const LightProbesView& probes, int32_t probeIndex, float* coefficients);
// The weighted sum over the three or four probes of the record's
// tetrahedron; zero for an index outside the tetrahedra.
void InterpolateProbeCoefficients(const LightProbesView& probes, const LightProbePositionRecord& record, float* coefficients);
// (1, 1, 1, 1) without occlusion data or tetrahedron. Otherwise every
// channel that one of the cell's probes assigns a light gets the weighted
// sum of the occlusions given to it; the other channels keep their value.
void InterpolateProbeOcclusion(const LightProbesView& probes, const LightProbePositionRecord& record, Vector4f& occlusion);
// (1, 1, 1, 1) without occlusion data; else each channel's occlusion added
// to the component its light index names (zero where no channel does).
Vector4f SingleProbeOcclusion(const LightProbesView& probes, int32_t probeIndex);
// The occlusion of one light: 1 for a negative light index, without data
// or tetrahedron; else the weighted sum of each probe's occlusion of that
// light (1 for a probe that holds none).
float ProbeOcclusionForLight(const LightProbesView& probes, const LightProbePositionRecord& record, int32_t lightIndex);
float SingleProbeOcclusionForLight(const LightProbesView& probes, int32_t probeIndex, int32_t lightIndex);

// tarvo_ProbesOcclusion: (1, 1, 1, 1), or when enabled the node's single
// probe or interpolated occlusion; written (after a flush) only when it
// moved from the value set last by more than 1e-10 squared.
void SetProbesOcclusionForNode(ForwardDrawState& state, const LightProbesView& probes, const RenderNode& node, bool enabled);
// The node's probe lighting when useProbes, else the scene's ambient
// coefficients; applied only when one of the 27 floats differs from those
// applied last.
void SetProbeCoefficientsForNode(ForwardDrawState& state, const LightProbesView& probes, const RenderNode& node, bool useProbes);

// The proxy volume of an index into the snapshot's volume records as the
// loop sets it: the default (disabled) record for -1 and for an index the
// list does not hold.
ProbeVolumeRecord GetProxyVolumeRecord(const dynamic_array<ProxyVolumeRenderRecord>& volumes, int32_t index);

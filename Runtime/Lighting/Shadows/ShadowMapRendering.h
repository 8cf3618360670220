#pragma once
// Drawing a finished shadow-map job into a temporary shadow texture: the
// light's bias values, its command-buffer events, and every pass of the
// light (each cascade tile, each cube face, or the spot view), whose casters
// are split into render jobs the device may run in parallel. Each job sorts
// its casters by a 64-bit key and draws them through the render loops'
// batcher with the shaders' shadow-caster passes.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class RenderTexture;

// One render job of one pass: its context, its slice of the ranges, and the
// cascade or cube face it draws.
struct ShadowMapJobHeaderScratch : GfxDeviceAsyncCommandArgs
{
    ShaderPassContext passContext;
    dynamic_array<ShadowCasterRange> casterRanges{ kMemTempJobAlloc };
    bool dynamicBatching = true;
    int32_t passIndex = 0;
};

// The pass bits a light's command-buffer events see.
enum : uint32_t
{
    kShadowPassPointFaces = 63,
    kShadowPassCascadeFirst = 64,
    kShadowPassCascades = 960,
    kShadowPassSpot = 1024
};

// Runs the light's command buffers of the event whose masks share a bit
// with passBits, with the context's command-buffer flag set.
void FireShadowLightEvent(const SharedLightData& light, int32_t event, uint32_t passBits, ShaderPassContext& context);

// How a light's casters split into jobs: passes (cascades computed, 6
// faces, or 1), jobs per pass, and all jobs.
struct ShadowJobSplit
{
    int32_t passes;
    int32_t jobsPerPass;
    int32_t jobCount;
};
// At most one job per 128 ranges, capped by the device's job count, per
// pass.
ShadowJobSplit SplitShadowCasterJobs(int32_t rangeCount, int32_t deviceJobCount, int32_t lightType, int32_t cascadesDone);

// Every pass's scratches get a copy of one of jobsPerPass consecutive
// slices of the ranges (the last takes the remainder) and the pass index.
void SliceShadowCasterRanges(const ShadowMapJobHeader& header, ShadowMapJobHeaderScratch* scratches, const ShadowJobSplit& split, bool dynamicBatching);

// Bits 0-23: a statically batched node's first sub-mesh, else its depth in
// the light's view in 14 bits and the item's sub-mesh above; 24-39 the
// node's batch value; 40-62 the material's sort id; 63 two-sided casting.
uint64_t MakeShadowCasterSortKey(const RenderNode& node, const ShadowCasterItem& item, const Matrix4x4f& lightViewProjection);

// The shadow texture (owned by the caller, from the temporary pool), or
// null when none could be made; waits for the job first.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& passContext, uint32_t setActiveFlags);
// Each scratch gets a copy of the context without the command-buffer flag
// and the two stereo keywords.
void PrepareShadowScratches(ShadowMapJobHeaderScratch* const* scratches, int32_t count, const ShaderPassContext& passContext);
// ExecuteAsync's function; the header is the user data.
void RenderShadowCasterJob(GfxDeviceAsyncCommandArgs* scratch, void* header);
// The ranges the pass selects (by the masks' bit 0 when given, else by the
// ranges' cascade bit), sorted and drawn.
void DrawShadowCasterRanges(GfxDevice& device, int32_t passIndex, const ShadowMapJobHeader& header, ShaderPassContext& passContext,
    const ShadowCasterRange* ranges, int32_t rangeCount, bool dynamicBatching, const uint8_t* rangeMasks);

#pragma once
// What the depth and replacement passes share: the 64-bit item key, the
// replacement subshader lookup, the pass object's common part, the per-job
// scratch and the job split. Both passes build their items on the caller's
// thread, sort them in a job and draw them on device jobs after the sort.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class SharedMaterialData;
class SharedRendererScene;
struct RenderNode;

// Bit 0 of the depth forms' flags: no dynamic batching.
enum : uint32_t { kDepthPassNoDynamicBatching = 1u << 0 };

// Most significant first: subshader (8 bits), the static batch's mesh batch
// value (14 bits; all ones for a node not statically batched), the top 10
// bits of the distance's float bits, the material batching id >> 1 (8
// bits), the first static sub-mesh (8 bits), the mesh batch value (16 bits).
uint64_t MakeDepthPassItemKey(int32_t subShaderIndex, const RenderNode& node, float distance, const SharedMaterialData& material);

// The subshader of the record's shader for the material: for an empty
// record the material shader's active one; by tag the one whose value
// matches the material's (its own override first); negative when none.
int32_t FindPassReplacementSubShader(const ReplacementShaderRecord& replacement, const SharedMaterialData& material);

// The queue a material slot draws in: the slot's custom queue, else the
// shader's.
int32_t GetSlotRenderQueue(const Shader* shader, int32_t customQueue);

// The draw flags of an item: the subshader with the mirror and LOD bits.
uint32_t GetDepthPassDrawFlags(int32_t subShaderIndex, const RenderNode& node);

// Takes one material slot of a node into a pass's items.
typedef void (*DepthPassSlotFunction)(void* pass, const RenderNode& node, uint32_t nodeIndex, int32_t slot, float distance);
// Every material slot of the scene's renderer nodes (shadows-only ones only
// when included), with the node's camera-space depth under view.
void ForEachSceneSlot(const SharedRendererScene& scene, const Matrix4x4f& view, bool includeShadowsOnly, DepthPassSlotFunction take, void* pass);
// Every record whose node and slot exist (shadows-only nodes only when
// included), with the record's sort distance.
void ForEachRecordSlot(const dynamic_array<RenderObjectData>& objects, const SharedRendererScene& scene, bool includeShadowsOnly,
    DepthPassSlotFunction take, void* pass);

// The common part of both pass objects: the scene (one reference held), the
// sort job's fence, the current camera's view matrix and the batching byte.
class DepthOrReplacementPassBase : public ThreadSharedObject
{
public:
    ~DepthOrReplacementPassBase() override;

    SharedRendererScene* scene;
    JobFence sortFence;
    Matrix4x4f viewMatrix;
    bool dynamicBatching;

protected:
    // The scene retained, the render manager's current camera's view (the
    // identity without one), dynamic batching from the build settings
    // unless refused.
    DepthOrReplacementPassBase(SharedRendererScene& scene, bool refuseDynamicBatching);
};

// One device job's state: its pass context, whether its batcher may batch,
// and its items.
struct DepthOrReplacementPassScratch : GfxDeviceAsyncCommandArgs
{
    ShaderPassContext context;
    bool batcherInUse = false;
    uint32_t firstItem = 0;
    uint32_t itemCount = 0;
};

// What a job of either pass draws with: the scene's nodes, its pass
// context, a batcher and the cached per-draw values; the device's view is
// the pass's. Pending draws go at the end and instancing is switched off.
class DepthPassJobFrame
{
public:
    DepthPassJobFrame(DepthOrReplacementPassScratch& scratch, const DepthOrReplacementPassBase& pass, bool instancing);
    ~DepthPassJobFrame();
    DepthPassJobFrame(const DepthPassJobFrame&) = delete;
    DepthPassJobFrame& operator=(const DepthPassJobFrame&) = delete;

    GfxDevice& device;
    const RenderNode* nodes;
    ShaderPassContext& context;
    RenderNodeBatcher batcher;
    ForwardDrawState state;
};

// min(device job count, items / 256 + 1) jobs; every job takes items / jobs
// items in order and the last also the remainder.
int32_t GetDepthPassJobCount(uint32_t itemCount, int32_t deviceJobCount);

// Sorts in a job (inline without a job queue), then hands the jobs to the
// device after the sort; the device releases the pass after its jobs.
// sort runs with pass as its argument.
void RunDepthOrReplacementJobs(DepthOrReplacementPassBase& pass, uint32_t itemCount, JobFunction sort, GfxDeviceAsyncFunction job,
    const ShaderPassContext& context);

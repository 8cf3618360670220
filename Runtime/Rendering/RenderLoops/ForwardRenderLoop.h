#pragma once
// The forward render loop: draws a list of records with the forward passes
// of their shaders. For every object it chooses a subshader and passes and
// gathers its lights; all passes of all objects are sorted into one draw
// order and drawn by render jobs on the graphics device. Every sprite of a
// 2D scene goes through it.
#include <cstddef>
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

class CullResults;
struct GrabPassMap;
class RenderLoopContext;
class SharedMaterialData;
namespace Varnith { class Pass; }

// Bits of a pass entry's word.
enum ForwardPassWordBits : uint32_t
{
    kPassWordIndexMask = 0xFFu,
    kPassWordLightModeShift = 8,
    kPassWordFirstPass = 1u << 24,
    kPassWordMultiPass = 1u << 25,
    kPassWordGrabPass = 1u << 26,
    kPassWordLightmappedOrProbeLit = 1u << 27
};

struct ForwardPassEntry
{
    Varnith::Pass* pass;
    uint32_t objectIndex;
    uint32_t passWord;

    uint32_t GetPassIndex() const { return passWord & kPassWordIndexMask; }
    int32_t GetLightMode() const { return static_cast<int32_t>((passWord >> kPassWordLightModeShift) & 0xFFu); }
};

// Loop flags.
enum ForwardLoopFlags : uint8_t
{
    kForwardLoopShadows = 1u << 0,
    kForwardLoopDynamicBatching = 1u << 1,
    kForwardLoopInstancing = 1u << 2,
    kForwardLoopSoftShadows = 1u << 3,
    kForwardLoopGrabPass = 1u << 4
};

// What a render job reads of an object's record and node, copied while
// preparing so that the jobs, which reach objects in sorted order, touch one
// cache line per object (aligned to one) instead of the record's and the
// node's several. The node itself is read only for what few nodes have: a
// lightmap, a LOD fade, forward-add lights.
struct alignas(64) ForwardObjectNode
{
    const SharedMaterialData* material;
    // The record's shader.
    Shader* shader;
    // The node's batch fields, which the batcher compares for every entry;
    // whether its LOD fade is not zero is the draw flags' bit.
    RenderNodeDrawCallback drawCallback;
    RenderNodeBatchedDrawCallback batchedDrawCallback;
    uint32_t lightmapWord;
    // The draw key's per-node word: the record's subshader field, the
    // mirror and LOD fade bits.
    uint32_t drawFlags;
    // The node's batch key (word 0 its batching flags) and sheet hash.
    uint32_t batchKey[2];
    uint32_t propertySheetHash;
    // The record's render queue.
    uint16_t queue;
    // The node's light-probe proxy volume, 0xFFFF none.
    uint16_t proxyVolumeIndex;
    // Lightmapped and not statically batched: its scale-offsets are its own.
    bool ownLightmap;
    // Its light block holds no light (no main light, no pixel or vertex
    // lights, zero fade and blends): two such blocks are the same to the
    // draw key without reading either.
    bool lightless;
    // Everything above is what a draw's state depends on; the record's
    // sub-mesh and node below only say what is drawn.
    uint16_t subsetIndex;
    uint32_t nodeIndex;
};
static_assert(sizeof(ForwardObjectNode) == 64, "an object's copy is one cache line");
static_assert(offsetof(ForwardObjectNode, subsetIndex) == 58, "the state fields of a copy leave no padding between them");
// The copy of the record's node, block the object's light block as built.
ForwardObjectNode MakeForwardObjectNode(const RenderObjectData& record, const RenderNode& node, const ForwardLightBlock& block);

// A light that casts shadows onto some of the loop's receivers: its map
// (texture 0 until one is bound), the bounds of its receivers, and where the
// map comes from (the camera's cache or a started job).
struct ShadowedLight
{
    const void* light;
    ShadowLightInfo info;
    ShadowMapData map;
    MinMaxAABB receiverBounds;
    bool cached;
    // The bound texture is the light's screen-space mask.
    bool screenSpace;
    void* job;
};

// One run of the loop, shared by its render jobs.
class ForwardShaderRenderLoop : public ThreadSharedObject
{
public:
    // Under TempJobAlloc; holds a reference on the context.
    static ForwardShaderRenderLoop* Create(RenderLoopContext& context);
    void Release() { ThreadSharedObject::Release(kMemTempJobAlloc); }
    ~ForwardShaderRenderLoop() override;

    RenderLoopContext* context;
    dynamic_array<RenderObjectData> objects;
    // One per object, in object order.
    dynamic_array<ForwardObjectNode> objectNodes;
    // One block per object, in object order, and their lights.
    dynamic_array<ForwardLightBlock> lightBlocks;
    ForwardLightRuns lightRuns;
    dynamic_array<ForwardPassEntry> passes;
    // The grab passes this camera accepted while preparing, each with its
    // texture; null while there was none.
    GrabPassMap* grabPasses;
    int32_t shadowProjection;
    // The directional light whose shadows the receivers' main lights use,
    // its record, and the records of the other lights that cast shadows.
    const void* mainShadowLight;
    ShadowedLight mainLightShadow;
    dynamic_array<ShadowedLight> shadowedLights;
    // The camera's shadow fade vector, read by the draws.
    Vector4f shadowFade;
    uint8_t flags;
    // Which order the passes sort by.
    bool opaque;

private:
    explicit ForwardShaderRenderLoop(RenderLoopContext& context);
};

// The per-job state of one render job over a range of the loop's passes.
// Holds a reference on the render's context until the job completed.
struct ForwardShaderRenderLoopScratch : GfxDeviceAsyncCommandArgs
{
    ForwardShaderRenderLoopScratch(RenderLoopContext& renderContext, const ShaderPassContext& source);
    ~ForwardShaderRenderLoopScratch() override;
    // Releases the context.
    void Complete() override;

    // The job's own keywords and property values for its draws, copied on
    // the calling thread when the job is made: jobs never read the global
    // context while it may change.
    ShaderPassContext passContext;
    RenderLoopContext* context;
    uint32_t firstPass;
    uint32_t endPass;
    // The first render-queue callback node this job may run, and the queue
    // it starts from: callbacks up to that queue ran in earlier jobs.
    int32_t firstCallback;
    int32_t startQueue;
    // 0-2501 opaque, 2501-5000 transparent.
    int32_t queueStart;
    int32_t queueEnd;
    int32_t targetWidth;
    int32_t targetHeight;
    bool lastJob;
    bool shadowMaskMode;
};

// A node's lightmap index word: the static index, the dynamic one above.
inline uint32_t LightmapWordOf(const RenderNode& node)
{
    return static_cast<uint32_t>(node.data.lightmapIndex) | (static_cast<uint32_t>(node.data.dynamicLightmapIndex) << 16);
}

// The pass filter of the forward loop.
struct ForwardPassQuery
{
    bool softVegetation;
    int32_t passFlags;
    int32_t lightMode;
    bool lightmapped;
    // Shader level 3 or more and RGBM-encoded lightmap passes.
    bool rgbmCaps;
    bool vertexLit;
    bool hasAdditionalLights;
    const SharedMaterialData* material;
};
bool ShouldUseForwardPass(const ForwardPassQuery& query);

// Prepares, sorts and draws objects; returns once the jobs are handed to
// the device.
void DoForwardShaderRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, bool opaque, bool skipDynamicBatching,
    bool clearCamera, uint32_t cameraSetupFlags);

// Starts the job that sorts the loop's pass entries in place by its order
// (at once without a job system); the fence of that job.
JobFence ScheduleForwardLoopSort(ForwardShaderRenderLoop& loop);

// Splits the passes into jobs and runs them through the device once the
// sort behind sorted is done (an empty fence: sorted already). Each job
// starts from a snapshot of passContext.
void RenderForwardJobs(ForwardShaderRenderLoop& loop, const JobFence& sorted, bool opaque, const ShaderPassContext& passContext);

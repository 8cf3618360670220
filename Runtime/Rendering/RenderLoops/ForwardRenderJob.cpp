#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/LightProbeSampling.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/SphericalHarmonics.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
const uint16_t kNoLightmap = 0xFFFE;
const uint16_t kNoProxyVolume = 0xFFFF;

Vector4f& BuiltinVector(GfxDevice& device, int32_t index)
{
    return device.GetBuiltinParamValues().GetWritableVector(index);
}

void SetBuiltinVector(GfxDevice& device, int32_t index, const Vector4f& value)
{
    BuiltinVector(device, index) = value;
}

bool HasLightmap(const RenderNode& node)
{
    return (node.data.lightmapIndex < kNoLightmap || node.data.dynamicLightmapIndex < kNoLightmap) && node.data.staticBatchSubMeshCount == 0;
}

int32_t LODFadeClass(float value)
{
    return value < 0.0f ? -1 : (value > 0.0f ? 1 : 0);
}
}

void SetLightmapScaleOffset(ForwardDrawState& state, const RenderNode& node)
{
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    if (!HasLightmap(node))
    {
        if (state.lightmapDefaultsSet)
            return;
        state.batcher->Flush();
        SetBuiltinVector(*state.device, builtins.lightmapST, Vector4f(1, 1, 0, 0));
        SetBuiltinVector(*state.device, builtins.dynamicLightmapST, Vector4f(1, 1, 0, 0));
        state.lightmapDefaultsSet = true;
        return;
    }
    state.batcher->Flush();
    SetBuiltinVector(*state.device, builtins.lightmapST, node.data.lightmapScaleOffset);
    SetBuiltinVector(*state.device, builtins.dynamicLightmapST, node.data.dynamicLightmapScaleOffset);
    state.lightmapDefaultsSet = false;
}

void SetLightmapMatrix(ForwardDrawState& state, const RenderNode& node)
{
    const Vector4f scaleOffset = HasLightmap(node) ? node.data.lightmapScaleOffset : Vector4f(1, 1, 0, 0);
    Matrix4x4f& matrix = state.device->GetBuiltinParamValues().GetWritableMatrix(GetRenderLoopBuiltins().lightmapMatrix);
    state.batcher->Flush();
    matrix.SetIdentity();
    matrix.Get(0, 0) = scaleOffset.x;
    matrix.Get(1, 1) = scaleOffset.y;
    matrix.Get(0, 3) = scaleOffset.z;
    matrix.Get(1, 3) = scaleOffset.w;
}

void ChangeLODFade(ForwardDrawState& state, float value)
{
    const float last = state.lodFade;
    if (LODFadeClass(last) == LODFadeClass(value))
    {
        if (value == 0.0f)
            return;
        if (value < 0.0f && std::fabs(last - value) <= 1e-6f)
            return;
        if (value > 0.0f && std::floor(last * 16.0f) == std::floor(value * 16.0f))
            return;
    }
    state.batcher->Flush();
    state.lodFade = value;
    const float magnitude = std::fabs(value);
    const float step = std::fmin(std::floor(magnitude * 16.0f), 15.0f) / 16.0f;
    SetBuiltinVector(*state.device, GetRenderLoopBuiltins().lodFade, Vector4f(magnitude, step, 0, 0));
}

void SetSphericalHarmonics(ForwardDrawState& state, const float* coefficients)
{
    state.batcher->Flush();
    std::memcpy(state.sh, coefficients, sizeof(state.sh));
    state.shSource = nullptr;
    SphericalHarmonicsL2 sh;
    std::memcpy(sh.coefficients, coefficients, sizeof(sh.coefficients));
    Vector4f constants[SphericalHarmonicsL2::kShaderConstantCount];
    sh.GetShaderConstants(constants);
    const int32_t first = GetRenderLoopBuiltins().shFirst;
    for (int32_t i = 0; i < SphericalHarmonicsL2::kShaderConstantCount; ++i)
        SetBuiltinVector(*state.device, first + i, constants[i]);
}

ProbeVolumeRecord GetDisabledProbeVolume()
{
    ProbeVolumeRecord volume;
    volume.enabled = false;
    volume.worldSpace = true;
    volume.texelSize = 1.0f;
    volume.centre = Vector4f(0, 0, 0, 0);
    const float infinity = std::numeric_limits<float>::infinity();
    volume.halfSize = Vector4f(infinity, infinity, infinity, 0);
    volume.worldToObject.SetIdentity();
    volume.texture = GetDefaultTextureForDimension(3);
    return volume;
}

void SetProbeVolume(ForwardDrawState& state, const ProbeVolumeRecord& volume)
{
    state.batcher->Flush();
    GfxDevice& device = *state.device;
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    SetBuiltinVector(device, builtins.probeVolumeParams, Vector4f(volume.enabled ? 1.0f : 0.0f, volume.worldSpace ? 1.0f : 0.0f, volume.texelSize, 0));
    const Vector4f& h = volume.halfSize;
    const bool degenerate = h.x * h.x + h.y * h.y + h.z * h.z <= 1e-10f;
    SetBuiltinVector(device, builtins.probeVolumeSizeInv,
        !volume.enabled || degenerate ? Vector4f(1, 1, 1, 0) : Vector4f(0.5f / h.x, 0.5f / h.y, 0.5f / h.z, 0));
    SetBuiltinVector(device, builtins.probeVolumeMin, Vector4f(volume.centre.x - h.x, volume.centre.y - h.y, volume.centre.z - h.z, 0));
    device.GetBuiltinParamValues().GetWritableMatrix(builtins.probeVolumeWorldToObject) = volume.worldToObject;
    BuiltinTextureEntry& texture = device.GetBuiltinParamValues().GetWritableTexture(builtins.probeVolumeSHTexture);
    texture.textureID = volume.texture;
    texture.dimension = 3;
}

void UpdateProbeVolume(ForwardDrawState& state, bool sceneHasLightProbes, const dynamic_array<ProxyVolumeRenderRecord>& volumes, uint16_t proxyVolumeIndex)
{
    if (!sceneHasLightProbes)
        return;
    const int32_t index = proxyVolumeIndex == kNoProxyVolume ? -1 : static_cast<int32_t>(proxyVolumeIndex);
    if (index == state.probeVolume)
        return;
    state.probeVolume = index;
    SetProbeVolume(state, GetProxyVolumeRecord(volumes, index));
}

void SetReflectionProbes(ForwardDrawState& state, const ReflectionProbeBlendData& blend)
{
    state.batcher->Flush();
    state.reflectionProbes = blend;
    GfxDevice& device = *state.device;
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    const int32_t textures[2] = { builtins.specCube0Texture, builtins.specCube1Texture };
    for (int32_t i = 0; i < 2; ++i)
    {
        const ReflectionProbeBlendSlot& slot = blend.slots[i];
        const int32_t first = builtins.specCubeFirst + 4 * i;
        const Vector3f max = slot.box.GetMax(), min = slot.box.GetMin();
        SetBuiltinVector(device, first, slot.hdrDecode);
        SetBuiltinVector(device, first + 1, Vector4f(max.x, max.y, max.z, 1));
        SetBuiltinVector(device, first + 2, Vector4f(min.x, min.y, min.z, i == 0 ? blend.blend : 1.0f));
        SetBuiltinVector(device, first + 3, Vector4f(slot.position.x, slot.position.y, slot.position.z, slot.boxProjection));
        BuiltinTextureEntry& texture = device.GetBuiltinParamValues().GetWritableTexture(textures[i]);
        texture.textureID = slot.textureId;
        texture.dimension = 4;
    }
}

void UpdateReflectionProbes(ForwardDrawState& state, const ReflectionProbeSetData& probes, const RenderNode& node)
{
    ReflectionProbeBlendData blend = probes.defaultBlend;
    if (ILightModule* lights = GetLightModule())
        lights->BlendReflectionProbes(probes, node, probes.defaultBlend, blend);
    if (std::memcmp(&blend, &state.reflectionProbes, sizeof(blend)) != 0)
        SetReflectionProbes(state, blend);
}

namespace
{
// The draw key of the previous draw and the object's light block.
struct ForwardDrawKey
{
    BatchDrawState state;
    const ForwardLightBlock* lights;
    // The copy's word that the block holds no light.
    bool lightless;
};

bool SameForwardLightBlock(const ForwardLightBlock* a, const ForwardLightBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f; };
    if (a->mainLight != b->mainLight || !close(a->mainLightFade, b->mainLightFade) || a->pixelLightCount != b->pixelLightCount
        || a->vertexLightCount != b->vertexLightCount)
        return false;
    const int32_t count = a->GetLightCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const ForwardBlockLight& x = a->GetLight(i);
        const ForwardBlockLight& y = b->GetLight(i);
        if (x.light != y.light || !close(x.fade, y.fade))
            return false;
    }
    return close(a->lastLightBlend[0], b->lastLightBlend[0]) && close(a->lastLightBlend[1], b->lastLightBlend[1]);
}

int32_t CompareForwardDrawKeys(const ForwardDrawKey& a, const ForwardDrawKey& b)
{
    if (const int32_t reason = CompareBatchDrawState(a.state, b.state))
        return reason;
    // Two blocks without lights compare the same field by field; knowing
    // it from the copies spares reading them, at a random place each.
    if (a.lightless && b.lightless)
        return kBatchBreakNone;
    return SameForwardLightBlock(a.lights, b.lights) ? kBatchBreakNone : kBatchBreakLightBlock;
}

// Runs the render-queue callback nodes from next while their queue is at
// most limit (below it when exclusive); the next one to consider.
int32_t RunQueueCallbacks(const RenderNodeQueue& queue, int32_t next, int32_t limit, bool exclusive, ShaderPassContext& context, bool& keyValid)
{
    const RenderNode* nodes = queue.GetNodes();
    const int32_t count = queue.GetNodeCount();
    for (; next < count; ++next)
    {
        const RenderNode& node = nodes[next];
        if (node.layer > limit || (exclusive && node.layer == limit))
            break;
        context.keywords.Disable(kKeywordInstancingOn);
        keyValid = false;
        if (node.nodeKind == kRenderNodeQueueCallback && node.queueCallback != nullptr)
            node.queueCallback(queue, static_cast<uint32_t>(next), context);
    }
    return next;
}

enum { kForwardCopyPrefetch = 32, kForwardBlockPrefetch = 16 };

// The lines of the first bytes bytes of value. The light blocks (240 bytes)
// lie in their array at a stride that is no multiple of a cache line, so the
// fields read of one often end on the line after its first: fetching its
// first line alone leaves that one to a miss.
template<class T>
void PrefetchForwardHead(const T& value, size_t bytes)
{
    const char* first = reinterpret_cast<const char*>(&value);
    __builtin_prefetch(first);
    __builtin_prefetch(first + bytes - 1);
}

RenderNodeBatchFields BatchFieldsOf(const ForwardObjectNode& copy)
{
    return RenderNodeBatchFields{ copy.drawCallback, copy.batchedDrawCallback, { copy.batchKey[0], copy.batchKey[1] }, copy.propertySheetHash,
        (copy.drawFlags & kDrawFlagsLODFade) != 0 };
}

// Whether a copy's draw state equals another's: every field before the
// sub-mesh and node, compared a word at a time (the library's compare
// costs a call for every entry).
bool SameForwardDrawState(const ForwardObjectNode& a, const ForwardObjectNode& b)
{
    const size_t stateBytes = offsetof(ForwardObjectNode, subsetIndex);
    const size_t wordBytes = stateBytes / 8 * 8;
    static_assert(stateBytes - wordBytes == 2, "the state ends with two bytes after its last full word");
    const unsigned char* x = reinterpret_cast<const unsigned char*>(&a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(&b);
    uint64_t differ = 0;
#pragma GCC unroll 8
    for (size_t i = 0; i < wordBytes; i += 8)
    {
        uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        differ |= u ^ v;
    }
    uint16_t u, v;
    std::memcpy(&u, x + wordBytes, 2);
    std::memcpy(&v, y + wordBytes, 2);
    return differ == 0 && u == v;
}

// Whether an entry that joined the pending list read nothing of its own
// node or light block to draw: no light, no lightmap scale-offsets or
// matrix of its own, no LOD fade, no per-object ambient; and its node may
// join a list (the batcher takes any node into an instanced one).
bool DrawsOnlyByItsState(const ForwardObjectNode& copy, int32_t lightMode, uint32_t batchingFlags)
{
    return copy.lightless && !copy.ownLightmap && (copy.drawFlags & kDrawFlagsLODFade) == 0 && (batchingFlags & kBatchKeyBatchable) != 0
        && lightMode != Varnith::kLightModeVertexLM && lightMode != Varnith::kLightModeVertexLMRGBM && lightMode != Varnith::kLightModeForwardBase
        && lightMode != Varnith::kLightModeForwardAdd;
}

// The node's LOD fade: zero unless the copy's bit says otherwise, so that
// only faded nodes are read.
float LODFadeOf(const ForwardObjectNode& copy, const RenderNode& node)
{
    return (copy.drawFlags & kDrawFlagsLODFade) != 0 ? node.lodFade : 0.0f;
}
}

void ForwardRenderJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    ForwardShaderRenderLoopScratch& scratch = *static_cast<ForwardShaderRenderLoopScratch*>(args);
    const ForwardShaderRenderLoop& loop = *static_cast<const ForwardShaderRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    const RenderLoopContext& context = *loop.context;
    const RenderNodeQueue& queue = *context.nodeQueue;
    const RenderNode* nodes = queue.GetNodes();

    const bool scissorWasOn = device.IsScissorEnabled();
    const RectInt savedScissor = device.GetScissorRect();
    ShaderPassContext& passContext = scratch.passContext;
    RenderNodeBatcher batcher(device, queue, nullptr, (loop.flags & kForwardLoopDynamicBatching) != 0, (loop.flags & kForwardLoopInstancing) != 0,
        passContext.jobifiedRendering);
    // A batch holds consecutive entries of the range at most.
    batcher.ReservePending(scratch.endPass - scratch.firstPass);
    ForwardDrawState state;
    state.device = &device;
    state.batcher = &batcher;
    SetSphericalHarmonics(state, state.sh);
    // Both probe states start from their defaults; they change per node
    // below.
    SetProbeVolume(state, GetDisabledProbeVolume());
    const ReflectionProbeSetData& reflectionProbes = context.scene->reflectionProbes;
    SetReflectionProbes(state, reflectionProbes.defaultBlend);
    // Without published probes every node takes the default reflection, so
    // a node may join the previous batch by its draw state alone.
    const bool sameReflectionForAll = reflectionProbes.data.empty();
    SetBuiltinVector(device, GetRenderLoopBuiltins().lightmapST, Vector4f(1, 1, 0, 0));
    SetBuiltinVector(device, GetRenderLoopBuiltins().dynamicLightmapST, Vector4f(1, 1, 0, 0));
    ILightModule* lights = GetLightModule();
    const bool sceneHasLightProbes = (context.scene->lightProbeContext.flags & LightProbeContext::kHasLightProbes) != 0;
    const float zeroSH[27] = {};
    const RectInt viewport = { context.viewport[0], context.viewport[1], context.viewport[2], context.viewport[3] };

    ForwardDrawKey previous = {};
    // The entry before, when it joined the pending list by its state alone.
    const ForwardPassEntry* joinedEntry = nullptr;
    const ForwardObjectNode* joinedCopy = nullptr;
    bool keyValid = false;
    bool previousWasAdd = false;
    int32_t currentQueue = scratch.startQueue;
    // Callbacks below the queue this job starts at ran in earlier jobs.
    int32_t nextCallback = scratch.firstCallback;
    while (nextCallback < queue.GetNodeCount() && nodes[nextCallback].layer < scratch.startQueue)
        ++nextCallback;
    for (uint32_t p = scratch.firstPass; p < scratch.endPass; ++p)
    {
        const ForwardPassEntry& entry = loop.passes[p];
        const ForwardObjectNode& copy = loop.objectNodes[entry.objectIndex];
        // Sorted entries reach their objects out of order: fetch the copies
        // of far entries ahead, and the light blocks (which the copies say
        // whether to read) nearer.
        if (p + kForwardCopyPrefetch < scratch.endPass)
            __builtin_prefetch(&loop.objectNodes[loop.passes[p + kForwardCopyPrefetch].objectIndex]);
        // The light block's fields up to the last light blend, which the
        // draw-key comparison reads unless the block holds no light.
        if (p + kForwardBlockPrefetch < scratch.endPass)
        {
            const uint32_t object = loop.passes[p + kForwardBlockPrefetch].objectIndex;
            if (!loop.objectNodes[object].lightless)
                PrefetchForwardHead(loop.lightBlocks[object], offsetof(ForwardLightBlock, sh));
        }
        // The same state, pass and pass word as an entry that drew by its
        // state alone: every test below would find what it found then (the
        // same key, a list the node joins, nothing to set), so the entry
        // joins the list at once. Runs of one sprite kind, most of a 2D
        // frame, take this way.
        if (joinedCopy != nullptr && sameReflectionForAll && entry.pass == joinedEntry->pass && entry.passWord == joinedEntry->passWord && SameForwardDrawState(copy, *joinedCopy))
        {
            if (!batcher.JoinBatch(RenderNodeBatchItem{ copy.nodeIndex, copy.subsetIndex }, BatchFieldsOf(copy)))
                joinedCopy = nullptr;
            continue;
        }
        joinedCopy = nullptr;
        const RenderNode& node = nodes[copy.nodeIndex];
        if (copy.queue > currentQueue)
        {
            batcher.Flush();
            if (!context.skipRenderQueueCallbacks)
                nextCallback = RunQueueCallbacks(queue, nextCallback, copy.queue, false, passContext, keyValid);
            currentQueue = copy.queue;
        }
        const bool receivesShadows = (copy.drawFlags & kDrawFlagsShadowReceiver) != 0 && (loop.flags & kForwardLoopShadows) != 0;
        const SharedMaterialData* material = copy.material;
        const int32_t lightMode = entry.GetLightMode();
        const ForwardLightBlock& block = loop.lightBlocks[entry.objectIndex];
        const ForwardDrawKey key = { { material, copy.shader, entry.pass, copy.drawFlags, copy.lightmapWord, 0 }, &block, copy.lightless };
        const RenderNodeBatchFields batchFields = BatchFieldsOf(copy);
        const uint32_t batchingFlags = copy.batchKey[0] & ~((entry.passWord & kPassWordLightmappedOrProbeLit) != 0 ? uint32_t(kBatchKeyDynamicBatchable) : 0u);
        const bool isAdd = lightMode == Varnith::kLightModeForwardAdd;
        // Consecutive nodes mostly share a source (the zero coefficients of
        // passes that are not forward base): compare only a new one. New
        // harmonics need the pass applied again: a pass takes the built-in
        // values when it is applied, not at each draw.
        const float* sh = lightMode == Varnith::kLightModeForwardBase ? block.sh : zeroSH;
        const bool newHarmonics = sh != state.shSource && std::memcmp(sh, state.sh, sizeof(state.sh)) != 0;
        const bool setState = isAdd || previousWasAdd || !keyValid || newHarmonics || CompareForwardDrawKeys(key, previous) != kBatchBreakNone
            || batcher.CanJoinBatch(batchFields, batchingFlags) != kBatchBreakNone;
        previousWasAdd = isAdd;
        if (setState)
        {
            batcher.Flush();
            previous = key;
            keyValid = true;
            SetLODFadeKeywords(passContext, LODFadeOf(copy, node));
            SetWorldTransformSign(device, (copy.drawFlags & kDrawFlagsMirrored) != 0);
        }
        if (copy.ownLightmap || !state.lightmapDefaultsSet)
            SetLightmapScaleOffset(state, node);
        if (lightMode == Varnith::kLightModeVertexLM || lightMode == Varnith::kLightModeVertexLMRGBM)
            SetLightmapMatrix(state, node);
        // A new pass state flushed already: its fade is set whether the pass
        // draws instanced or not.
        state.instanced = !setState && batcher.IsInstancing();
        SetLODFade(state, LODFadeOf(copy, node));
        if (newHarmonics)
            SetSphericalHarmonics(state, sh);
        state.shSource = sh;
        UpdateProbeVolume(state, sceneHasLightProbes, context.scene->proxyVolumes, copy.proxyVolumeIndex);
        UpdateReflectionProbes(state, reflectionProbes, node);
        if (material == nullptr || entry.pass == nullptr)
            continue;
        if (entry.pass->kind == Varnith::Pass::kGrab)
        {
            // A grab draws nothing: what is drawn so far goes into the
            // texture the camera prepared for it (none when it refused).
            batcher.Flush();
            if ((entry.passWord & kPassWordGrabPass) != 0 && loop.grabPasses != nullptr)
                entry.pass->ApplyPreparedGrab(passContext, *loop.grabPasses);
            keyValid = false;
            continue;
        }
        const int32_t passIndex = static_cast<int32_t>(entry.GetPassIndex());
        const RenderNodeBatchItem item = { copy.nodeIndex, copy.subsetIndex };
        if (isAdd)
        {
            for (int32_t k = 0; k < block.pixelLightCount; ++k)
            {
                const ForwardBlockLight& added = block.GetLight(k);
                const bool last = k == block.pixelLightCount - 1;
                if (lights != nullptr)
                    lights->SetupForwardAddLight(device, passContext, block, k, added.fade * (last ? block.lastLightBlend[0] : 1.0f));
                RectInt scissor;
                const bool scissored = lights != nullptr && lights->GetLightScissorRect(added.light, viewport, scissor);
                if (scissored)
                    device.SetScissorRect(scissor);
                SetupShadowsForLight(state, passContext, loop, receivesShadows ? FindShadowedLight(loop, added.light) : nullptr);
                batcher.DrawNodeAlone(passContext, *material, copy.shader, *entry.pass, passIndex, item);
                if (scissored)
                {
                    if (scissorWasOn)
                        device.SetScissorRect(savedScissor);
                    else
                        device.DisableScissor();
                }
            }
            continue;
        }
        if (setState)
        {
            if (lights != nullptr)
            {
                if (lightMode >= Varnith::kLightModeVertex && lightMode <= Varnith::kLightModeVertexLMRGBM)
                    lights->SetupVertexLights(device, passContext, block);
                else if (lightMode == Varnith::kLightModeForwardBase)
                    lights->SetupForwardBaseLights(device, passContext, block);
            }
            const bool baseShadows = receivesShadows && lightMode == Varnith::kLightModeForwardBase;
            SetupShadowsForLight(state, passContext, loop, baseShadows ? FindShadowedLight(loop, block.mainLight) : nullptr);
            if (lights != nullptr)
                lights->SetupLightmaps(device, *context.scene, passContext, copy.lightmapWord);
            const uint32_t flags = kBatcherPassInstancing | ((entry.passWord & kPassWordMultiPass) != 0 ? uint32_t(kBatcherPassMultiPass) : 0u);
            batcher.ApplyPass(passContext, *material, copy.shader, *entry.pass, passIndex, flags);
        }
        if (batcher.JoinBatch(item, batchFields) && DrawsOnlyByItsState(copy, lightMode, batchingFlags))
        {
            joinedEntry = &entry;
            joinedCopy = &copy;
        }
    }
    batcher.Flush();
    passContext.keywords.Disable(kKeywordInstancingOn);
    ClearShadowKeywords(passContext);
    if (scissorWasOn)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
    if (scratch.lastJob && !context.skipRenderQueueCallbacks)
        RunQueueCallbacks(queue, nextCallback, scratch.queueEnd, true, passContext, keyValid);
}

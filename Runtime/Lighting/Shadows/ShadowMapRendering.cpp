/*
 * Draws a light's shadow casters into a pooled texture that the caller then owns. RenderShadowMap
 * gets the texture, waits for the shadow job, writes the light's constants and cuts the caster
 * ranges into scratches, laid out pass after pass. DrawDirectional, DrawPoint or DrawSpot then
 * sets up each pass and hands its scratches through RunPassScratches to the device, which runs
 * RenderShadowCasterJob on them; that selects ranges and leaves sorting and batching to
 * DrawShadowCasterRanges. The jobs share the header read-only, while each scratch holds its own
 * context and ranges. The bias vector travels through the device's built-in values, so it must be
 * written before a pass's jobs start.
 */
#include "Runtime/Lighting/Shadows/ShadowMapRendering.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Camera/Setup/BillboardParams.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum : int32_t
{
    kShadowMapDepthFormat = 1,
    kRangesPerShadowJob = 128,
    kKeywordStereoInstancing = 29,
    kKeywordStereoMultiview = 30,
    kCullOverrideOff = 0,
    // Minus one means no override, so the material's own cull mode applies; 0 is a real override
    // that turns culling off.
    kCullOverrideNone = -1,
    // Light events of a shadow map.
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeShadowMapPass = 4,
    kLightEventAfterShadowMapPass = 5
};
// OR-ed into the caller's flags for every SetActive of the shadow texture.
const uint32_t kShadowMapActiveFlags = 12;

// Indices of the built-in vectors, looked up by name once. An index left at -1 marks a parameter
// as absent: SetBuiltinVector then writes nothing and GetBuiltinVector returns zeros.
struct ShadowBuiltins
{
    int32_t lightPosition = -1, lightPositionRange = -1, lightShadowBias = -1;
    ShadowBuiltins()
    {
        FindBuiltinVectorParam("_WorldSpaceLightPos0", &lightPosition);
        FindBuiltinVectorParam("_LightPositionRange", &lightPositionRange);
        FindBuiltinVectorParam("tarvo_LightShadowBias", &lightShadowBias);
    }
};
const ShadowBuiltins& GetShadowBuiltins()
{
    // Render jobs reach this too; a function-local static is initialised exactly once even when
    // several threads arrive together.
    static const ShadowBuiltins builtins;
    return builtins;
}

void SetBuiltinVector(GfxDevice& device, int32_t index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().GetWritableVector(index) = value;
}

Vector4f GetBuiltinVector(GfxDevice& device, int32_t index)
{
    return index >= 0 ? device.GetBuiltinParamValues().GetVector(index) : Vector4f(0, 0, 0, 0);
}

void FireLightEvent(const ShadowMapJobHeader& header, int32_t event, uint32_t passBits, ShaderPassContext& context)
{
    FireShadowLightEvent(*header.light, event, passBits, context);
}

// The spot and point bias, doubled for a -1..1 clip-space depth range.
float ClipSpaceShadowBias(const ShadowMapJobHeader& header)
{
    return GetGraphicsCaps().usesOpenGLClipSpace ? header.shadowBias * 2.0f : header.shadowBias;
}

// Decides whether a directional light's normal bias is widened in DrawDirectional. Every condition
// must hold: shadow type 2, shader level 30 or more, cascades in use, soft shadows not disabled, a
// shadow quality above 1 and a positive shadow distance.
bool UsesScreenSpaceSoftFilter(const ShadowMapJobHeader& header)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return header.shadowType == 2 && caps.shaderLevel >= 30 && header.useCascades && !caps.disableSoftShadows && header.qualityShadows > 1
        && header.qualityShadowDistance > 0.0f;
}

// World to clip space for one pass, projection times view. Directional lights have the product
// stored per cascade; point and spot lights multiply it here on each call. The index is clamped to
// the array bounds, and any type other than directional or point takes the spot matrices and
// ignores the index.
Matrix4x4f PassViewProjection(const ShadowMapJobHeader& header, int32_t passIndex)
{
    Matrix4x4f out;
    if (header.lightType == kLightTypeDirectional)
        return header.cascades[std::clamp(passIndex, 0, int32_t(kMaxShadowCascades) - 1)].viewProjection;
    if (header.lightType == kLightTypePoint)
    {
        const int32_t face = std::clamp(passIndex, 0, int32_t(kShadowCubeFaceCount) - 1);
        MultiplyMatrices4x4(header.cubeFaceProjection[face], header.cubeFaceView[face], out);
        return out;
    }
    MultiplyMatrices4x4(header.spotProjection, header.spotView, out);
    return out;
}

// One caster item to draw. The range is an index into the job's own slice, not into the header's
// ranges, while the item indexes the header's casterItems.
struct ShadowSortEntry
{
    uint64_t key;
    uint32_t range;
    uint32_t item;
};

// A run of jobs for one pass over its scratches.
void RunPassScratches(GfxDevice& device, ShadowMapJobHeader& header, ShadowMapJobHeaderScratch* const* scratches, int32_t count,
    ShaderPassContext& passContext)
{
    if (count <= 0)
        return;
    // The contexts are copied here, per pass, and not when the scratches are built, so that they
    // carry what the billboard setup and the light's before-pass event left in the pass context.
    PrepareShadowScratches(scratches, count, passContext);
    GfxDeviceAsyncCommandArgs* args[kShadowCubeFaceCount * 64];
    int32_t done = 0;
    while (done < count)
    {
        // The pointer array on the stack holds 6 × 64 = 384 entries, so a longer run goes out in
        // several calls: 500 scratches become 384 and then 116.
        const int32_t chunk = std::min<int32_t>(count - done, int32_t(sizeof(args) / sizeof(args[0])));
        for (int32_t i = 0; i < chunk; ++i)
            args[i] = scratches[done + i];
        device.ExecuteAsync(chunk, &RenderShadowCasterJob, args, &header, header.jobFence);
        done += chunk;
    }
}

void ClearShadowTarget(GfxDevice& device)
{
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
}
}

void FireShadowLightEvent(const SharedLightData& light, int32_t event, uint32_t passBits, ShaderPassContext& context)
{
    // The flag is set just for the duration of the buffers and then put back, so the draws that
    // follow with the same context don't see it.
    const int32_t saved = context.firstWord;
    context.firstWord = 1;
    // The event table runs the light's buffers; the light data is shared
    // for reading, the buffers are the light's own.
    const_cast<SharedLightData&>(light).commandBuffers.Execute(event, passBits, context, nullptr);
    context.firstWord = saved;
}

// Rounds the job count up: 300 ranges give (300 + 127) / 128 = 3 jobs per pass, or 2 if the device
// allows only 2. Both counts have a floor of 1, so a light without ranges or cascades still gets
// one job, and SliceShadowCasterRanges can divide by jobsPerPass.
ShadowJobSplit SplitShadowCasterJobs(int32_t rangeCount, int32_t deviceJobCount, int32_t lightType, int32_t cascadesDone)
{
    ShadowJobSplit split;
    split.passes = lightType == kLightTypeDirectional ? std::max(cascadesDone, 1) : lightType == kLightTypePoint ? int32_t(kShadowCubeFaceCount) : 1;
    split.jobsPerPass = std::max(1, std::min(std::max(deviceJobCount, 1), (rangeCount + kRangesPerShadowJob - 1) / kRangesPerShadowJob));
    split.jobCount = split.jobsPerPass * split.passes;
    return split;
}

// Sorting by this key puts casters with equal top 24 bits, the material and the two-sided bit,
// next to each other, which is what DrawShadowCasterRanges compares to extend a batch. The lower
// 40 bits just order casters within such a run, by batch value, then sub-mesh, then depth from
// small to large.
uint64_t MakeShadowCasterSortKey(const RenderNode& node, const ShadowCasterItem& item, const Matrix4x4f& lightViewProjection)
{
    uint64_t low;
    if (node.data.staticBatchSubMeshCount != 0)
        low = uint64_t(node.data.staticBatchFirstSubMesh) & 0xFFFFFFu;
    else
    {
        const Vector3f& centre = node.transform.worldBounds.m_Center;
        const float z = lightViewProjection.Get(2, 0) * centre.x + lightViewProjection.Get(2, 1) * centre.y + lightViewProjection.Get(2, 2) * centre.z
            + lightViewProjection.Get(2, 3);
        const float w = lightViewProjection.Get(3, 0) * centre.x + lightViewProjection.Get(3, 1) * centre.y + lightViewProjection.Get(3, 2) * centre.z
            + lightViewProjection.Get(3, 3);
        // A w of zero would divide by zero, so such a centre counts as depth 0. Clamping keeps
        // centres outside the depth range within the 14 bits: 0.5 becomes 8191, and anything past
        // 1 becomes 16383.
        const float depth = w != 0.0f ? std::clamp(z / w, 0.0f, 1.0f) : 0.0f;
        low = uint64_t(uint32_t(depth * 16383.0f) & 0x3FFFu) | (uint64_t(uint32_t(item.subMeshIndex) & 0xFFu) << 16);
    }
    // Equal materials share a number; the record's address is as stable as
    // the material during a render.
    const uint64_t materialID = uint64_t(reinterpret_cast<uintptr_t>(item.material) >> 4) & 0x7FFFFFu;
    const bool twoSided = node.data.GetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask) == 2;
    return low | (uint64_t(uint32_t(node.meshBatchValue) & 0xFFFFu) << 24) | (materialID << 40) | (uint64_t(twoSided ? 1 : 0) << 63);
}

void PrepareShadowScratches(ShadowMapJobHeaderScratch* const* scratches, int32_t count, const ShaderPassContext& passContext)
{
    for (int32_t i = 0; i < count; ++i)
    {
        ShaderPassContext& context = scratches[i]->passContext;
        context.CopyFrom(passContext);
        context.firstWord = 0;
        context.keywords.Disable(kKeywordStereoInstancing);
        context.keywords.Disable(kKeywordStereoMultiview);
    }
}

// Collects the items of the selected ranges, sorts them by key and feeds them to a batcher,
// flushing whenever state that queued nodes depend on is about to change. The matrices, bias
// vector, global depth bias and cull override are put back at the end, because the next job on
// this device starts from them.
void DrawShadowCasterRanges(GfxDevice& device, int32_t passIndex, const ShadowMapJobHeader& header, ShaderPassContext& passContext,
    const ShadowCasterRange* ranges, int32_t rangeCount, bool dynamicBatching, const uint8_t* rangeMasks)
{
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const RenderNode* nodes = header.nodeQueue.GetNodes();
    const int32_t nodeCount = header.nodeQueue.GetPreparedCount();
    const Matrix4x4f viewProjection = PassViewProjection(header, passIndex);
    dynamic_array<ShadowSortEntry> entries(kMemTempJobAlloc);
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        const ShadowCasterRange& range = ranges[r];
        // Masks run parallel to the ranges and replace the cascade test altogether. Without them a
        // range is drawn when the bit of this pass is set: a cascadeMask of 5 selects passes 0 and
        // 2.
        const bool selected = rangeMasks != nullptr ? (rangeMasks[r] & 1u) != 0 : (range.cascadeMask & (1u << uint32_t(passIndex))) != 0;
        if (!selected || range.nodeIndex < 0 || range.nodeIndex >= nodeCount)
            continue;
        // The end is checked against casterItems as well, so a range reaching past the array is
        // cut short. The counter is 64 bits wide, so the comparison with the array size involves
        // no narrowing.
        for (int64_t i = range.firstItem; i < range.endItem && i < int64_t(header.casterItems.size()); ++i)
            entries.push_back(ShadowSortEntry{ MakeShadowCasterSortKey(nodes[range.nodeIndex], header.casterItems[size_t(i)], viewProjection),
                uint32_t(r), uint32_t(i) });
    }
    // The sort isn't stable, so items with equal keys may be drawn in any order.
    std::sort(entries.begin(), entries.end(), [](const ShadowSortEntry& a, const ShadowSortEntry& b) { return a.key < b.key; });
    device.GetFrameStats().counters.shadowCasters += int32_t(entries.size());

    device.SetGlobalDepthBias(1.0f, 1.0f);
    const int32_t biasIndex = GetShadowBuiltins().lightShadowBias;
    // The pass has already written its bias before the jobs run. It is kept here because the loop
    // below zeroes its z, the normal bias, for some renderers and must be able to bring it back.
    const Vector4f bias = GetBuiltinVector(device, biasIndex);
    bool batcherInUse = dynamicBatching;
    {
        // The batcher lives in its own block so that it is flushed and destroyed before the saved
        // device state is restored below.
        RenderNodeBatcher batcher(device, header.nodeQueue, nullptr, batcherInUse, true, passContext.jobifiedRendering);
        ForwardDrawState state;
        state.device = &device;
        state.batcher = &batcher;
        bool started = false;
        uint64_t batchKey = 0;
        float lodSign = 0.0f;
        bool zeroNormalBias = false;
        for (const ShadowSortEntry& entry : entries)
        {
            const ShadowCasterRange& range = ranges[entry.range];
            const RenderNode& node = nodes[range.nodeIndex];
            const ShadowCasterItem& item = header.casterItems[entry.item];
            // Trails, lines and particle systems stretch along their own
            // geometry: the normal bias would tear them apart.
            const uint32_t type = node.data.GetRendererType();
            const bool noNormalBias = type >= 4 && type <= 7;
            // Nodes already queued were meant for the old normal bias, and the batcher draws them
            // at the flush, so they have to go out before the constant changes.
            if (started && noNormalBias != zeroNormalBias)
                batcher.Flush();
            if (!started || noNormalBias != zeroNormalBias)
            {
                SetBuiltinVector(device, biasIndex, Vector4f(bias.x, bias.y, noNormalBias ? 0.0f : bias.z, bias.w));
                zeroNormalBias = noNormalBias;
            }
            SetLODFade(state, node.lodFade);
            const float sign = node.lodFade < 0.0f ? -1.0f : node.lodFade > 0.0f ? 1.0f : 0.0f;
            // Drops sub-mesh, depth and batch value, leaving the material and the two-sided bit.
            // Items that differ just in the lower 40 bits can therefore still share a batch.
            const uint64_t key = entry.key >> 40;
            const RenderNodeBatchItem draw = { uint32_t(range.nodeIndex), uint16_t(item.subMeshIndex) };
            // A node joins the running batch if material, two-sidedness and the sign of its LOD
            // fade match and the batcher itself accepts it. The sign matters because the fade
            // keywords are set once, when the batch starts.
            const bool sameBatch = started && key == batchKey && sign == lodSign && batcher.CanAddNode(node, node.batchKey[0]) == kBatchBreakNone;
            if (!sameBatch)
            {
                int32_t passIndexInShader = 0;
                // A shader without a shadow-caster pass casts nothing. The item is skipped before
                // any batch state changes, so the batch in progress can go on with the next item.
                Varnith::Pass* caster = item.shader->GetShadowCasterPassForSubShader(item.subShaderIndex, passIndexInShader);
                if (caster == nullptr)
                    continue;
                // The earlier batch must be drawn before the keywords, cull override, winding sign
                // and pass are replaced for the new one.
                batcher.Flush();
                SetLODFadeKeywords(passContext, node.lodFade);
                const bool twoSided = (entry.key >> 63) != 0;
                device.SetCullOverride(twoSided ? kCullOverrideOff : kCullOverrideNone);
                SetWorldTransformSign(device, (node.transform.transformType & 4) != 0);
                batcher.ApplyPass(passContext, *item.material, item.shader, *caster, passIndexInShader, kBatcherPassInstancing);
                started = true;
                batchKey = key;
                lodSign = sign;
            }
            batcher.AddNode(draw);
        }
        batcher.Flush();
    }
    SetBuiltinVector(device, biasIndex, bias);
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    device.SetCullOverride(kCullOverrideNone);
    passContext.keywords.Disable(kKeywordInstancingOn);
}

void RenderShadowCasterJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    ShadowMapJobHeaderScratch& scratch = *static_cast<ShadowMapJobHeaderScratch*>(args);
    const ShadowMapJobHeader& header = *static_cast<const ShadowMapJobHeader*>(userData);
    GfxDevice& device = *scratch.device;
    const ShadowCasterRange* ranges = scratch.casterRanges.data();
    const int32_t count = int32_t(scratch.casterRanges.size());
    device.SetWireframe(false);
    // Directional and spot lights select by the ranges' cascade bits; a spot has one pass, so its
    // ranges need bit 0.
    if (header.lightType != kLightTypePoint)
    {
        DrawShadowCasterRanges(device, header.lightType == kLightTypeDirectional ? scratch.passIndex : 0, header, scratch.passContext, ranges, count,
            scratch.dynamicBatching, nullptr);
        return;
    }
    // A face draws only the ranges inside its four side planes.
    const Matrix4x4f viewProjection = PassViewProjection(header, scratch.passIndex);
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    dynamic_array<uint8_t> masks(kMemTempJobAlloc);
    masks.resize_uninitialized(size_t(count));
    // The first four planes are the face's sides, so near and far don't reject a caster. A range
    // without bounds gets mask 0 and is left out of every face.
    for (int32_t i = 0; i < count; ++i)
        masks[size_t(i)] = ranges[i].bounds != nullptr && IntersectAABBPlaneBounds(*ranges[i].bounds, planes, 4) ? 1 : 0;
    // With masks given, the 0 passed as pass index has no part in selecting ranges.
    DrawShadowCasterRanges(device, 0, header, scratch.passContext, ranges, count, scratch.dynamicBatching, masks.data());
}

// The scratches must be freshly constructed, since ranges are appended, and number split.jobCount.
// Scratch pass × jobsPerPass + j holds slice j, the layout the draw functions rely on when they
// step to a pass's first scratch.
void SliceShadowCasterRanges(const ShadowMapJobHeader& header, ShadowMapJobHeaderScratch* scratches, const ShadowJobSplit& split, bool dynamicBatching)
{
    const int32_t rangeCount = int32_t(header.casterRanges.size());
    const int32_t slice = rangeCount / split.jobsPerPass;
    for (int32_t pass = 0; pass < split.passes; ++pass)
        for (int32_t j = 0; j < split.jobsPerPass; ++j)
        {
            ShadowMapJobHeaderScratch& scratch = scratches[pass * split.jobsPerPass + j];
            const int32_t first = j * slice;
            // The division rounds down, so the last job runs to the end: 301 ranges in 3 jobs give
            // 100, 100 and 101.
            const int32_t end = j + 1 == split.jobsPerPass ? rangeCount : first + slice;
            for (int32_t r = first; r < end; ++r)
                scratch.casterRanges.push_back(header.casterRanges[size_t(r)]);
            scratch.passIndex = pass;
            scratch.dynamicBatching = dynamicBatching;
        }
}

namespace
{

// All cascades share one texture, so it is bound and cleared once and each cascade is confined to
// its tile by the viewport.
void DrawDirectional(GfxDevice& device, ShadowMapJobHeader& header, RenderTexture& texture, ShadowMapJobHeaderScratch* const* scratches,
    const ShadowJobSplit& split, ShaderPassContext& passContext, uint32_t activeFlags)
{
    RenderTexture::SetActive(&texture, 0, -1, 0, activeFlags);
    ClearShadowTarget(device);
    FireLightEvent(header, kLightEventBeforeShadowMap, kShadowPassCascades, passContext);
    const float normalBias = header.shadowNormalBias * (UsesScreenSpaceSoftFilter(header) ? 2.5f : 1.0f);
    int32_t k = 0;
    // Tiles fill row by row: in a 2 × 2 atlas of 1024 tiles, cascade 2 lands at (0, 1024). An
    // invalid cascade still uses up its index and tile, which keeps later cascades in place and
    // leaves its own tile at the clear value.
    for (int32_t row = 0; row < header.cascadeRows; ++row)
        for (int32_t column = 0; column < header.cascadeColumns && k < header.cascadesDone; ++column, ++k)
        {
            const ShadowCascadeInfo& cascade = header.cascades[k];
            if (!cascade.valid)
                continue;
            device.SetProjectionMatrix(cascade.projection);
            device.SetViewMatrix(cascade.worldToView);
            BillboardParamsScope billboard(passContext.keywords, device.GetBuiltinParamValues());
            billboard.Set(false, cascade.worldToView, cascade.lightView.GetPosition());
            // Element 10 is the z scale of the projection, read back from the device after it was
            // set. Multiplying by it turns a bias in world units into depth: a bias of 0.05 with a
            // scale of -0.02 gives 0.001. The normal bias is scaled by the larger texel side, so
            // it grows with coarser cascades.
            const float p22 = device.GetProjectionMatrix()[10];
            SetBuiltinVector(device, GetShadowBuiltins().lightShadowBias,
                Vector4f(-(header.shadowBias * p22), 1.0f, normalBias * std::max(cascade.texelSize.x, cascade.texelSize.y), 0.0f));
            const RectInt tile = { column * header.tileWidth, row * header.tileHeight, header.tileWidth, header.tileHeight };
            device.SetViewport(tile);
            // A single cascade keeps a one-texel border at the clear value, so a 1024 tile draws
            // into 1022 × 1022 texels. The scissor must be switched off after the pass, or it
            // would clip whatever is drawn next.
            const bool scissor = header.cascadeCount == 1;
            if (scissor)
                device.SetScissorRect(RectInt{ tile.x + 1, tile.y + 1, tile.width - 2, tile.height - 2 });
            // Each cascade has its own bit, 64, 128, 256 and 512, which together make
            // kShadowPassCascades.
            FireLightEvent(header, kLightEventBeforeShadowMapPass, kShadowPassCascadeFirst << uint32_t(k), passContext);
            RunPassScratches(device, header, scratches + k * split.jobsPerPass, split.jobsPerPass, passContext);
            FireLightEvent(header, kLightEventAfterShadowMapPass, kShadowPassCascadeFirst << uint32_t(k), passContext);
            if (scissor)
                device.DisableScissor();
        }
}

// Every face is a render target of its own, so binding and clearing happen per face, unlike the
// directional atlas. The bias was written once by RenderShadowMap, as all faces share it.
void DrawPoint(GfxDevice& device, ShadowMapJobHeader& header, RenderTexture& texture, ShadowMapJobHeaderScratch* const* scratches,
    const ShadowJobSplit& split, ShaderPassContext& passContext, uint32_t activeFlags)
{
    for (int32_t face = 0; face < kShadowCubeFaceCount; ++face)
    {
        RenderTexture::SetActive(&texture, 0, face, 0, activeFlags);
        ClearShadowTarget(device);
        // The whole-map event fires once, but needs a bound target, so it waits until the first
        // face is active and cleared.
        if (face == 0)
            FireLightEvent(header, kLightEventBeforeShadowMap, kShadowPassPointFaces, passContext);
        BillboardParamsScope billboard(passContext.keywords, device.GetBuiltinParamValues());
        billboard.Set(true, header.cubeFaceView[face], header.lightPosition);
        device.SetProjectionMatrix(header.cubeFaceProjection[face]);
        device.SetViewMatrix(header.cubeFaceView[face]);
        FireLightEvent(header, kLightEventBeforeShadowMapPass, 1u << uint32_t(face), passContext);
        RunPassScratches(device, header, scratches + face * split.jobsPerPass, split.jobsPerPass, passContext);
        FireLightEvent(header, kLightEventAfterShadowMapPass, 1u << uint32_t(face), passContext);
    }
}

void DrawSpot(GfxDevice& device, ShadowMapJobHeader& header, RenderTexture& texture, ShadowMapJobHeaderScratch* const* scratches,
    const ShadowJobSplit& split, ShaderPassContext& passContext, uint32_t activeFlags, uint32_t passBits)
{
    RenderTexture::SetActive(&texture, 0, -1, 0, activeFlags);
    ClearShadowTarget(device);
    FireLightEvent(header, kLightEventBeforeShadowMap, passBits, passContext);
    device.SetProjectionMatrix(header.spotProjection);
    device.SetViewMatrix(header.spotView);
    BillboardParamsScope billboard(passContext.keywords, device.GetBuiltinParamValues());
    billboard.Set(false, header.spotView, header.lightPosition);
    // Reversed depth needs the bias to push the other way. A bias of 0.05 becomes 0.1 with OpenGL
    // clip space, and -0.05 with reversed depth in a 0..1 range. There is no normal bias for
    // spots.
    SetBuiltinVector(device, GetShadowBuiltins().lightShadowBias, Vector4f(ClipSpaceShadowBias(header) * (header.reversedZ ? -1.0f : 1.0f), 0, 0, 0));
    FireLightEvent(header, kLightEventBeforeShadowMapPass, kShadowPassSpot, passContext);
    RunPassScratches(device, header, scratches, split.jobCount, passContext);
    FireLightEvent(header, kLightEventAfterShadowMapPass, kShadowPassSpot, passContext);
}
}

RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& passContext, uint32_t setActiveFlags)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(header.width, header.height, kShadowMapDepthFormat, header.format,
                                                   header.isCube ? int32_t(kTempBufferCube) : 0, kTempBufferReadWriteLinear, 0, 1)
                                             : nullptr;
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Shadowmap");
    const bool filtered = header.format == kShadowMapFormatNative
        && (GetGraphicsCaps().keepShadowMapsFiltered || header.useCascades || header.shadowType == 2);
    texture->SetFilterMode(filtered ? 1 : 0);
    texture->ApplySettings();
    // A pooled texture may already exist on the device. If creation fails, it goes back to the
    // pool, as the caller gets null and could not release it.
    if (!texture->IsCreated() && !texture->Create())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }
    // The caster ranges and the number of finished cascades are read from here on, so the job must
    // be complete. The texture's size and format were needed earlier.
    WaitForJobFence(header.jobFence);

    GfxDevice& device = GetGfxDevice();
    const ShadowBuiltins& builtins = GetShadowBuiltins();
    if (header.lightType == kLightTypeDirectional)
        SetBuiltinVector(device, builtins.lightPosition, Vector4f(header.lightDirection, 0.0f));
    else
    {
        SetBuiltinVector(device, builtins.lightPosition, Vector4f(header.lightPosition, 1.0f));
        if (header.lightType == kLightTypePoint)
        {
            // The reciprocal range goes in w, 0.1 for a range of 10; a range of zero gives 0
            // instead of a division by zero.
            SetBuiltinVector(device, builtins.lightPositionRange,
                Vector4f(header.lightPosition, header.lightRange > 0.0f ? 1.0f / header.lightRange : 0.0f));
            SetBuiltinVector(device, builtins.lightShadowBias, Vector4f(ClipSpaceShadowBias(header), 0, 0, 0));
        }
    }

    const ShadowJobSplit split =
        SplitShadowCasterJobs(int32_t(header.casterRanges.size()), device.GetRenderJobCount(), header.lightType, header.cascadesDone);
    const BuildSettings* build = GetBuildSettingsPtr();
    const bool dynamicBatching = build != nullptr && build->enableDynamicBatching;
    // One raw block for all passes. The scratches are constructed in place below, so their
    // destructors must be called by hand before the block is freed.
    ShadowMapJobHeaderScratch* scratches =
        static_cast<ShadowMapJobHeaderScratch*>(MallocWithLabel(size_t(split.jobCount) * sizeof(ShadowMapJobHeaderScratch), 16, kMemTempJobAlloc));
    dynamic_array<ShadowMapJobHeaderScratch*> pointers(kMemTempJobAlloc);
    pointers.resize_uninitialized(size_t(split.jobCount));
    if (scratches == nullptr)
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }
    for (int32_t i = 0; i < split.jobCount; ++i)
        pointers[size_t(i)] = new (&scratches[i]) ShadowMapJobHeaderScratch();
    SliceShadowCasterRanges(header, scratches, split, dynamicBatching);

    const uint32_t activeFlags = setActiveFlags | kShadowMapActiveFlags;
    // Cube faces are drawn with the winding flipped. The user's setting is saved and restored so
    // that later rendering is unaffected.
    const bool flip = header.lightType == kLightTypePoint;
    const bool savedFlip = device.GetUserWindingFlip();
    if (flip)
        device.SetUserWindingFlip(true);
    uint32_t passBits = kShadowPassSpot;
    if (header.lightType == kLightTypeDirectional)
    {
        passBits = kShadowPassCascades;
        DrawDirectional(device, header, *texture, pointers.data(), split, passContext, activeFlags);
    }
    else if (header.lightType == kLightTypePoint)
    {
        passBits = kShadowPassPointFaces;
        DrawPoint(device, header, *texture, pointers.data(), split, passContext, activeFlags);
    }
    else
    {
        // Any type that is neither directional nor point is drawn through the spot path, but its
        // whole-map events carry the cascade bits unless it is a spot.
        passBits = header.lightType == kLightTypeSpot ? kShadowPassSpot : kShadowPassCascades;
        DrawSpot(device, header, *texture, pointers.data(), split, passContext, activeFlags, passBits);
    }
    if (flip)
        device.SetUserWindingFlip(savedFlip);
    FireLightEvent(header, kLightEventAfterShadowMap, passBits, passContext);
    for (int32_t i = 0; i < split.jobCount; ++i)
        scratches[i].~ShadowMapJobHeaderScratch();
    FreeWithLabel(scratches, kMemTempJobAlloc);
    return texture;
}

/*
 * Turns one light's culled casters into the data its shadow map is drawn with, in two stages
 * joined by a ShadowMapJobHeader. PrepareShadowMap fills the header with settings, size, format
 * and caster nodes, then hands it to ComputeShadowMapJob, which runs on the job queue or, without
 * one, in place. The job expands the nodes into caster ranges and items, gathers their bounds and
 * then computes the cameras and matrices for the light's type. Results in the header may be read
 * only once its jobFence has completed, and the destructor waits for that fence too.
 */
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"
#include <algorithm>
#include <limits>
#include <new>
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/ShadowCasterJobs.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/RenderLoops/DepthPassCommon.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

void ZeroMatrix(Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
}

void Grow(MinMaxAABB& box, const AABB& node)
{
    box.Encapsulate(node.GetMin());
    box.Encapsulate(node.GetMax());
}

void DestroyHeader(ShadowMapJobHeader* header) { header->Release(); }

// The cube format the device can render to; -1 none.
int32_t ChooseCubeShadowFormat(const GraphicsCaps& caps)
{
    // An eight-bit device takes the colour format or nothing; it does not fall through to the
    // float formats below.
    if (caps.useEightBitCubeShadows)
        return caps.supportsRenderTextureFormat[kShadowMapFormatColor8] != 0 ? int32_t(kShadowMapFormatColor8) : -1;
    // The list is in order of preference: the first format the device supports wins.
    for (int32_t format : { kShadowMapFormatFloat, kShadowMapFormatFloatTwoChannels, kShadowMapFormatHalf })
        if (caps.supportsRenderTextureFormat[format] != 0)
            return format;
    return -1;
}

// Null when there are no quality settings or no current level, so callers need a fallback for each
// value they read.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : nullptr;
}

bool TierUsesCascades()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().activeTier).useCascadedShadowMaps;
}

// Reads lightType, useCascades and cullData from the header, so those must be set before the call.
void SetupSplits(ShadowMapJobHeader& header, const QualitySetting* level)
{
    const ShadowCullData& cull = header.cullData;
    int32_t count = 1;
    // More than one cascade needs a directional light, a perspective camera, a tier that allows
    // cascades and a quality level; otherwise the whole shadow range is one cascade.
    if (header.lightType == kLightTypeDirectional && !cull.orthographic && header.useCascades && level != nullptr)
        count = level->shadowCascades;
    const float split4[3] = { level != nullptr ? level->shadowCascade4Split.x : 0.0f, level != nullptr ? level->shadowCascade4Split.y : 0.0f,
        level != nullptr ? level->shadowCascade4Split.z : 0.0f };
    ShadowCascadeSplits splits;
    ComputeShadowCascadeSplits(count, level != nullptr ? level->shadowCascade2Split : 0.0f, split4, cull.nearClip, cull.shadowDistance, splits);
    header.cascadeCount = splits.cascadeCount;
    std::copy(splits.distances, splits.distances + kShadowSplitCount, header.splitDistances);
    std::copy(splits.fractions, splits.fractions + kShadowSplitCount, header.splitFractions);
}

// Wraps the culled index lists, one per scene part, without copying them and extracts their nodes
// into the header's queue. False when the preparation cannot start or leaves no node, in which
// case there is nothing to draw.
bool BuildCasterQueue(ShadowMapJobHeader& header, const SceneCullingParameters& scene, const LightShadowCasters& casters)
{
    RenderNodeVisibleList lists[kScenePartCount];
    for (int32_t p = 0; p < kScenePartCount; ++p)
        lists[p] = RenderNodeVisibleList{ casters.casters[p].indices, casters.casters[p].count, p };
    const RenderNodeLODData lod = { scene.lodDataSets, scene.lodDataSetCount };
    RenderNodeQueuePrepareData* prepare = BeginRenderNodeQueuePrepare(header.nodeQueue, casters.cullingParameters.parts, lists, lod, 0, nullptr);
    if (prepare == nullptr)
        return false;
    EndRenderNodeQueuePrepare(prepare);
    return header.nodeQueue.GetPreparedCount() > 0;
}
}

// Keeps the address of the caster bounds, not a copy. The directional path reads them inside the
// job, so the caller's box must stay alive and unchanged until the job has finished.
ShadowMapJobHeader::ShadowMapJobHeader(SharedLightData& lightData, const MinMaxAABB* bounds, const ShadowCullData& cull)
    : light(&lightData)
    , casterBounds(bounds)
    , cullData(cull)
    , casterRanges(kMemTempJobAlloc)
    , casterItems(kMemTempJobAlloc)
    , nodeQueue(kMemTempJobAlloc)
{
    // Paired with ReleaseSharedLightData in the destructor; it keeps the light data alive while
    // the job reads it.
    light->Retain();
    ZeroMatrix(stableProjection);
    ZeroMatrix(stableCameraToWorld);
    ZeroMatrix(spotView);
    ZeroMatrix(spotProjection);
    for (int32_t k = 0; k < kMaxShadowCascades; ++k)
    {
        ZeroMatrix(worldToShadow[k]);
        // A squared radius of minus infinity makes a sphere that no point can lie inside, so a
        // cascade that is never computed selects nothing.
        splitSpheres[k] = Vector4f(0, 0, 0, -kInfinity);
    }
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    // Must come first: the job reads the queue's nodes and the light data and writes into this
    // object, all of which go away below.
    WaitForJobFence(jobFence);
    nodeQueue.Cleanup();
    ReleaseSharedLightData(light);
}

ShadowMapJobHeader* PrepareShadowMap(const ShadowCullData& cullData, const SceneCullingParameters& sceneParameters, LightShadowCasters& casters,
    const ShadowMapLight& visible, const MinMaxAABB& casterBounds)
{
    if (visible.lightData == nullptr || IsEmptyShadowBounds(casterBounds))
        return nullptr;
    // The culling jobs write the index lists, so nothing may read casters before this wait.
    WaitForShadowCasters(casters);
    GetShadowCasterCallbacks().culledShadowCasters.Invoke(&casters);
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->UpdateAll(GetRendererScene());
    const RenderManager* manager = GetRenderManagerPtr();
    // The camera is null when there is no render manager, and the registered callbacks then
    // receive that null.
    NotifyShadowCasterRendererTypes(casters, manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr, visible.lightData->worldToLocal);

    // The label has to match the one ShadowMapJobHeader::Release frees with.
    void* memory = MallocWithLabel(sizeof(ShadowMapJobHeader), 16, kMemTempJobAlloc);
    if (memory == nullptr)
        return nullptr;
    // From here on every early return has to destroy the header, or the memory and the reference
    // on the light data leak.
    ShadowMapJobHeader* header = new (memory) ShadowMapJobHeader(*visible.lightData, &casterBounds, cullData);
    const SharedLightData& light = *visible.lightData;
    const QualitySetting* level = CurrentQuality();
    header->lightType = light.m_Type;
    header->customResolution = light.m_Shadows.m_CustomResolution;
    // A light resolution of -1 defers to the quality level; any other value overrides it.
    const int32_t resolution = light.m_Shadows.m_Resolution == -1 && level != nullptr ? level->shadowResolution : light.m_Shadows.m_Resolution;
    // Each step below 3 halves the map: resolution 3 gives shift 0, full size, and resolution 0
    // gives shift 3, an eighth. If -1 is left over because there is no quality level, the shift is
    // 4.
    header->resolutionShift = 3 - resolution;
    header->useCascades = TierUsesCascades();
    SetupSplits(*header, level);
    header->projection = level != nullptr ? level->shadowProjection : kShadowProjectionCloseFit;
    // Only the stable fit fills these two matrices; with any other projection they keep the
    // constructor's zeros.
    if (header->projection == kShadowProjectionStableFit)
    {
        header->stableProjection = cullData.standardProjection;
        header->stableCameraToWorld = cullData.cameraToWorld;
    }
    header->qualityShadows = level != nullptr ? level->shadows : 0;
    header->qualityShadowDistance = level != nullptr ? level->shadowDistance : 0.0f;
    header->nearPlaneOffset = level != nullptr ? level->shadowNearPlaneOffset : 0.0f;

    const GraphicsCaps& caps = GetGraphicsCaps();
    // Every map starts out square; only the two-cascade case below changes that.
    header->width = header->height = CalculateShadowMapSize(cullData, light.m_Type, visible.screenSize, header->resolutionShift, header->customResolution);
    if (light.m_Type == kLightTypePoint)
    {
        // Checked before the caster queue is built, so a device that cannot render the cube does
        // not pay for extracting nodes.
        const int32_t format = caps.hasRenderToCubemap ? ChooseCubeShadowFormat(caps) : -1;
        if (format < 0)
        {
            DestroyHeader(header);
            return nullptr;
        }
        header->format = format;
        header->isCube = true;
    }
    else
    {
        // Two cascades lie side by side, so half the height keeps the tiles square: a 2048 by 1024
        // map holds two tiles of 1024. Four cascades fill a square map two by two.
        if (header->cascadeCount == 2)
            header->height = header->width / 2;
        header->format = caps.hasNativeShadowCompare ? kShadowMapFormatNative : kShadowMapFormatDepth;
    }
    if (!BuildCasterQueue(*header, sceneParameters, casters))
    {
        DestroyHeader(header);
        return nullptr;
    }
    // The job reads both flags, so they must be set before it is scheduled. After that the header
    // belongs to the job until the fence completes.
    header->reversedZ = caps.usesReverseZ;
    header->glClipSpace = caps.usesOpenGLClipSpace;
    if (GetJobQueue() != nullptr)
        ScheduleJob(header->jobFence, reinterpret_cast<JobFunction>(&ComputeShadowMapJob), header);
    else
        ComputeShadowMapJob(header);
    return header;
}

namespace
{
// The material slots of the node that cast shadows, as items; false when
// none does.
bool AppendCasterItems(ShadowMapJobHeader& header, const RenderNode& node)
{
    // The record holds a non-const shader pointer, hence the cast. A null replacement shader means
    // that each material uses its own.
    const ReplacementShaderRecord replacement = { const_cast<Shader*>(header.cullData.replacementShader), header.cullData.replacementTag };
    bool added = false;
    for (int32_t slot = 0; slot < node.materialCount; ++slot)
    {
        const SharedMaterialData* material = node.materials != nullptr ? node.materials[slot].sharedMaterialData : nullptr;
        if (material == nullptr || material->m_Shader == nullptr)
            continue;
        // The sub-shader index belongs to the shader chosen on the next line, so the two must be
        // stored and used together.
        const int32_t subShader = FindPassReplacementSubShader(replacement, *material);
        Shader* shader = replacement.shader != nullptr ? replacement.shader : material->m_Shader;
        int32_t passIndex = 0;
        // Only the existence of a shadow caster pass matters here; passIndex is not kept.
        if (subShader < 0 || shader->GetShadowCasterPassForSubShader(subShader, passIndex) == nullptr)
            continue;
        const int32_t subMeshCount = node.data.staticBatchSubMeshCount;
        // In a static batch, slots beyond the last sub-mesh draw that last one again. With 3
        // sub-meshes starting at 10, slot 1 gives 11 and slot 4 gives 10 + 2 = 12. Outside a batch
        // the slot number is used directly.
        const int32_t j = subMeshCount != 0 ? std::min(slot, subMeshCount - 1) : slot;
        header.casterItems.push_back(ShadowCasterItem{ node.data.staticBatchFirstSubMesh + j, subShader, shader, material });
        added = true;
    }
    return added;
}

bool InCameraView(const ShadowCullData& cull, const AABB& box)
{
    return IntersectAABBPlaneBounds(box, cull.cullingPlanes, kShadowFrustumPlaneCount);
}

// Copies the header's inputs into a DirectionalShadowInput, computes the cascades and copies the
// results back. It needs casterRanges and jobCasterBounds complete, so it can only run after the
// node loop of ComputeShadowMapJob.
void ComputeCascades(ShadowMapJobHeader& header)
{
    DirectionalShadowInput in;
    in.cullData = &header.cullData;
    in.jobCasterBounds = header.jobCasterBounds;
    in.casterBounds = *header.casterBounds;
    in.projection = header.projection;
    in.lightRight = header.light->localToWorld.GetAxisX();
    in.lightUp = header.light->localToWorld.GetAxisY();
    in.lightDirection = header.lightDirection;
    in.nearPlaneOffset = header.nearPlaneOffset;
    in.width = header.width;
    in.height = header.height;
    in.cascadeCount = header.cascadeCount;
    std::copy(header.splitFractions, header.splitFractions + kShadowSplitCount, in.splitFractions);
    in.reversedZ = header.reversedZ;
    in.glClipSpace = header.glClipSpace;
    DirectionalShadowCascades out;
    ComputeDirectionalShadowCascades(in, out);
    // Sorts the casters into the cascades just computed, so it has to follow that call; it works
    // on the ranges in place.
    CullShadowCasterCascades(header.casterRanges.data(), int32_t(header.casterRanges.size()), out, out.cascadesDone, in);
    std::copy(out.cascades, out.cascades + kMaxShadowCascades, header.cascades);
    std::copy(out.splitSpheres, out.splitSpheres + kMaxShadowCascades, header.splitSpheres);
    std::copy(out.worldToShadow, out.worldToShadow + kMaxShadowCascades, header.worldToShadow);
    header.cascadeColumns = out.columns;
    header.cascadeRows = out.rows;
    header.tileWidth = out.tileWidth;
    header.tileHeight = out.tileHeight;
    header.cascadesDone = out.cascadesDone;
}
}

// Expects a header fully filled by PrepareShadowMap. It writes its results only into that header,
// which must outlive the run.
void ComputeShadowMapJob(ShadowMapJobHeader* header)
{
    ShadowMapJobHeader& h = *header;
    const SharedLightData& light = *h.light;
    h.lightPosition = light.localToWorld.GetPosition();
    h.lightDirection = light.localToWorld.GetAxisZ();
    h.lightType = light.m_Type;
    // Area lights carry their range in a field of their own.
    h.lightRange = light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range;
    h.shadowType = light.m_Shadows.m_Type;
    h.shadowBias = light.m_Shadows.m_Bias;
    h.shadowNormalBias = light.m_Shadows.m_NormalBias;

    MinMaxAABB others;
    const RenderNode* nodes = h.nodeQueue.GetNodes();
    const int32_t nodeCount = h.nodeQueue.GetPreparedCount();
    for (int32_t n = 0; n < nodeCount; ++n)
    {
        const RenderNode& node = nodes[n];
        // Remembers where this node's items begin. The range is half-open: if 5 items exist and
        // the node adds 2, it covers 5 up to but not including 7.
        const int64_t first = int64_t(h.casterItems.size());
        // A node without a usable shadow pass gets no range and does not widen the bounds either.
        if (!AppendCasterItems(h, node))
            continue;
        const AABB& box = node.transform.worldBounds;
        // The range points at the box inside the queue's node, so the queue must not be cleaned up
        // while ranges are in use. The mask starts as 1, the first cascade, which suits lights
        // without cascades.
        h.casterRanges.push_back(ShadowCasterRange{ &box, n, 1u, first, int64_t(h.casterItems.size()) });
        // For a directional light the casters the camera sees are kept apart from the rest, so
        // that distant unseen ones do not stretch the job bounds. Other light types put every box
        // into others.
        if (h.lightType == kLightTypeDirectional && InCameraView(h.cullData, box))
            Grow(h.jobCasterBounds, box);
        else
            Grow(others, box);
    }
    // Falls back to the remaining casters when none was in view, and for every light that is not
    // directional. With at least one range the bounds are therefore not left at their initial
    // empty state.
    if (IsEmptyShadowBounds(h.jobCasterBounds))
        h.jobCasterBounds = others;
    for (Matrix4x4f& matrix : h.worldToShadow)
    {
        ZeroMatrix(matrix);
        // Element 14 is the constant term of the z row. With all else zero, every position maps to
        // the same depth, the near end of the range: 1 when reversed, 0 otherwise. Matrices that
        // no branch below fills in keep this value.
        matrix[14] = h.reversedZ ? 1.0f : 0.0f;
    }
    // Without casters there is no extent to fit a camera to, so the constant matrices above are
    // the result.
    if (h.casterRanges.empty())
        return;
    // Any type other than directional and point takes the spot path, which fills only the first
    // world-to-shadow matrix.
    if (h.lightType == kLightTypeDirectional)
        ComputeCascades(h);
    else if (h.lightType == kLightTypePoint)
        ComputeShadowCubeFaces(light, h.lightRange, h.cubeFaceView, h.cubeFaceProjection, h.cubeFaceDirection);
    else
        ComputeSpotShadowCamera(light, h.lightRange, h.reversedZ, h.spotView, h.spotProjection, h.worldToShadow[0], h.glClipSpace);
}

ShadowCasterCallbacks& GetShadowCasterCallbacks()
{
    // Created on the first call and shared by all lights, so a registration applies to every
    // shadow map prepared afterwards.
    static ShadowCasterCallbacks callbacks;
    return callbacks;
}

// Sorts the casters' renderers into one list per type and then makes one call per type that has
// any, instead of one per renderer.
void NotifyShadowCasterRendererTypes(const LightShadowCasters& casters, const Camera* camera, const Matrix4x4f& worldToLight)
{
    ShadowCasterCallbacks& callbacks = GetShadowCasterCallbacks();
    dynamic_array<BaseRenderer*> byType[kRendererKindCount];
    bool any = false;
    for (int32_t type = 0; type < kRendererKindCount; ++type)
        any |= callbacks.rendererTypeShadowCasters[type].AnyRegistered();
    // Skips the walk over all casters in the common case that nobody listens.
    if (!any)
        return;
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        const RendererScenePart& part = casters.cullingParameters.parts[p];
        const CullingIndexList& list = casters.casters[p];
        for (int32_t i = 0; i < list.count; ++i)
        {
            const int32_t index = list.indices[i];
            // Indices outside the part and nodes without a renderer are skipped, not treated as
            // errors.
            if (index < 0 || index >= part.count || part.nodes[index].renderer == nullptr)
                continue;
            BaseRenderer* renderer = part.nodes[index].renderer;
            const uint32_t type = renderer->GetRendererType();
            // The unsigned comparison also rejects a negative type, which would otherwise index in
            // front of the arrays.
            if (type < uint32_t(kRendererKindCount) && callbacks.rendererTypeShadowCasters[type].AnyRegistered())
                byType[type].push_back(renderer);
        }
    }
    for (int32_t type = 0; type < kRendererKindCount; ++type)
        if (!byType[type].empty())
            callbacks.rendererTypeShadowCasters[type].Invoke(byType[type].data(), int32_t(byType[type].size()), camera, &worldToLight);
}

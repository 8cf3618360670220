/*
 * Connects the renderer's light interface to the lighting library. Methods that depend on a
 * manager or on the render settings fetch it on each call and fall back to a neutral result when
 * it does not exist. The initialise callback creates and installs the shared instance, and the
 * cleanup callback undoes that. For forward rendering, PrepareSceneLights has to run first: it
 * refreshes the texture snapshot and fills the scene from which BuildForwardLightsBlock picks one
 * node's lights. The finished block then feeds the base, additive and vertex light setup.
 */
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include <cstring>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Culling/DeferredLightRecords.h"
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"
#include "Runtime/Lighting/Culling/SceneLights.h"
#include "Runtime/Lighting/CullingGroups/CullingGroup.h"
#include "Runtime/Lighting/CullingGroups/CullingGroupCulling.h"
#include "Runtime/Scripting/Bindings/CullingGroupBindings.h"
#include "Runtime/Lighting/Forward/ForwardLighting.h"
#include "Runtime/Lighting/Forward/LightmapBindings.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/DeferredStencil.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Probes/LightProbes.h"
#include "Runtime/Lighting/Probes/ReflectionProbeBlending.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Lighting/Projectors/ProjectorNodes.h"
#include "Runtime/Lighting/Probes/TetrahedronSearch.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Lighting/Sky/SkyboxDrawing.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
// Owned by this file: the initialise callback allocates it and the cleanup callback deletes it.
// The light seam is handed the bare pointer, so it must be cleared there before the delete.
LightingModule* s_LightingModule = nullptr;

// A repeated call keeps the existing instance and installs it again, so no second module is
// allocated.
void LightingModuleInitialize()
{
    if (s_LightingModule == nullptr)
        s_LightingModule = NewWithLabel<LightingModule>(kMemRenderer);
    SetLightModule(s_LightingModule);
    CreateCullingGroupRegistry();
    // Set after the registry exists, because destroying a culling group from here on goes through
    // this function.
    SetCullingGroupDestroyFunction(&DestroyCullingGroup);
}

// Takes things down against the order of the set-up. The destroy function is cleared before the
// registry goes, so no later destroy request is routed to a registry that no longer exists.
void LightingModuleCleanup()
{
    ReleaseSkyboxBuffers();
    SetCullingGroupDestroyFunction(nullptr);
    DestroyCullingGroupRegistry();
    // If another module has been installed in the meantime, it stays in place; this callback
    // removes its own instance alone.
    if (GetLightModule() == s_LightingModule)
        SetLightModule(nullptr);
    DeleteWithLabel(s_LightingModule, kMemRenderer);
    // Resetting to null lets a later initialise allocate a fresh module instead of installing the
    // deleted one.
    s_LightingModule = nullptr;
}

void LightingModuleNoStep() {}
}

void LightingModule::RefreshAllLights()
{
    dynamic_array<Object*> lights(kMemTempAlloc);
    Object::FindObjectsOfType(Light::GetStaticTypeRecord(), lights, false);
    for (Object* light : lights)
        static_cast<Light*>(light)->RefreshLightData();
}

void LightingModule::CullLights(Camera& camera, CullResults& results) { CullLightsForCamera(camera, results); }

void LightingModule::ProcessCullingGroups(const CullingParameters& parameters, int32_t cameraInstanceID)
{
    // Without a registry there are no groups to process and the call does nothing. The
    // default-constructed fence means there is no earlier job to wait for.
    if (const CullingGroupRegistry* registry = GetCullingGroupRegistry())
        ::ProcessCullingGroups(*registry, parameters, cameraInstanceID, JobFence());
}

bool LightingModule::GetProbeSource(const Transform* transform, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance)
{
    // The leading :: is required here and in the similar forwards below: inside the class the
    // plain name finds the member first, which would call itself without end.
    return ::GetProbeSource(transform, bounds, outBounds, outIndex, outImportance);
}

void LightingModule::CopyReflectionProbeData(ReflectionProbeSetData& out)
{
    // Without a manager the caller's data stays as it was, so it should already hold a usable
    // state.
    if (const ReflectionProbeManager* probes = GetReflectionProbeManager())
        out.CopyFrom(probes->GetPublishedData());
}

void LightingModule::UpdateReflectionProbes()
{
    ReflectionProbeManager* probes = GetReflectionProbeManager();
    if (probes == nullptr)
        return;
    // Keep this order: the every-frame probes are scheduled first and the tasks are processed
    // last, after the probe data has been rebuilt.
    probes->ScheduleEveryFrameProbes();
    probes->RebuildProbeData();
    probes->ProcessTasks();
}

void LightingModule::GetDeferredReflections(DeferredReflectionsView& out)
{
    const ReflectionProbeManager* probes = GetReflectionProbeManager();
    // Unlike CopyReflectionProbeData, this writes the output in both cases; without a manager the
    // view has a null pointer and zero counts.
    out = probes != nullptr ? probes->GetDeferredReflections() : DeferredReflectionsView{ nullptr, 0, 0, Vector4f(1, 1, 0, 0) };
}

void LightingModule::BlendReflectionProbes(const ReflectionProbeSetData& probes, const RenderNode& node, const ReflectionProbeBlendData& defaultBlend,
    ReflectionProbeBlendData& out)
{
    ::BlendReflectionProbes(probes, node, defaultBlend, out);
}

int32_t LightingModule::AppendProjectorNode(int32_t key, uint32_t nodeIndex, const Projector& projector, RenderNodeQueue& queue, PageAllocationCursor& cursor)
{
    return ::AppendProjectorNode(key, nodeIndex, projector, queue, cursor);
}

// Refreshes the default light textures, prepares the scene's lights and attaches the lightmap
// data. A scene that already has lightmap data keeps it, so a second call does not acquire another
// reference.
void LightingModule::PrepareSceneLights(const CullResults& results, SharedRendererScene& scene)
{
    const ForwardLightTextures textures = GetForwardLightTextures();
    // The bytes are compared first so that an unchanged set is not written again while render jobs
    // may be reading m_Textures. A difference in padding bytes would cost no more than a redundant
    // copy.
    if (std::memcmp(&textures, &m_Textures, sizeof(textures)) != 0)
        m_Textures = textures;
    ::PrepareSceneLights(results, scene);
    // The render jobs read the frame's lightmaps through this reference.
    if (scene.lightmapData == nullptr)
        if (LightmapSettings* settings = GetLightmapSettings())
            scene.lightmapData = settings->AcquireSharedData();
}

void LightingModule::GetLightmapDecodeValues(Vector4f& baked, Vector4f& realtime)
{
    // Without settings both outputs keep the caller's values, so they need to be initialised
    // beforehand.
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        baked = settings->GetLightmapDecodeValues();
        realtime = settings->GetRealtimeLightmapDecodeValues();
    }
}

void LightingModule::SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPropertySheet& sheet)
{
    ::SetLightmapDecodeValues(baked, realtime, sheet);
}

// The scene carries the lightmap data as an untyped pointer, which PrepareSceneLights fills from
// the lightmap settings. The cast back relies on that type, and the pointer can still be null when
// there are no settings.
void LightingModule::SetupLightmaps(GfxDevice& device, const SharedRendererScene& scene, ShaderPassContext& context, uint32_t lightmapIndexWord)
{
    ::SetupLightmaps(device.GetBuiltinParamValues(), static_cast<const SharedLightmapSettingsData*>(scene.lightmapData), lightmapIndexWord, context.keywords);
}

// Finds the node's run in the scene's shared light entries, describes how the node is lit and lets
// BuildObjectLightingBlock sort the lights into the block.
void LightingModule::BuildForwardLightsBlock(const SharedRendererScene& scene, uint32_t nodeIndex, const RenderNode& node, int32_t pixelLightCount,
    bool vertexLit, float fade, ForwardLightRuns& runs, ForwardLightBlock& block)
{
    float ambient[kLightProbeCoefficientCount];
    GetAmbientProbe(ambient);
    // Without lights, or without a run for the node, it has the ambient
    // light alone.
    static const CameraLightList s_NoLights(kMemRenderer);
    const CameraLightList* lights = GetSceneLights(scene);
    uint32_t begin = 0, end = 0, offset = 0;
    if (lights != nullptr)
    {
        // The offsets and entries below are read after this wait, because jobs may still be
        // filling them.
        WaitForJobFenceKeep(scene.lightListFence);
        const dynamic_array<uint32_t>& offsets = scene.perNodeLightOffsets;
        // A node's run ends where the next node's begins, so entry nodeIndex + 1 must exist too.
        // With masked offsets 0, 3, 3 node 0 has entries 0 to 2, node 1 has none, and node 2 fails
        // this test and keeps the empty run.
        if (size_t(nodeIndex) + 1 < offsets.size())
        {
            offset = offsets[nodeIndex];
            // Each offset word also carries a flag for offscreen nodes, so the position has to be
            // masked out. The unmasked word is kept because the flag is tested in the call at the
            // end.
            begin = offset & kLightOffsetMask;
            end = offsets[nodeIndex + 1] & kLightOffsetMask;
        }
        // A reversed run, or one that reaches past the entries, is treated as empty, so the
        // pointer arithmetic below stays inside the array.
        if (end < begin || end > scene.perNodeLightEntries.size())
            begin = end = 0;
    }
    else
        lights = &s_NoLights;
    ObjectLightingSettings settings;
    // Lightmap indices from 0xFFFE upwards do not count as lightmapped; 0xFFFD is the last one
    // that does.
    settings.flags = (node.data.lightmapIndex <= 0xFFFD ? kObjectLightingLightmapped : 0u) | (vertexLit ? kObjectLightingVertexLit : 0u)
        | (IsProbeLitNode(node, scene.lightProbeContext) ? kObjectLightingProbeLit : 0u);
    settings.probes = &scene.lightProbeContext.probes;
    settings.occlusionFade = fade;
    settings.maxPixelLights = pixelLightCount;
    // Points at the local array above, so the settings must not outlive this call.
    settings.ambientSH = ambient;
    BuildObjectLightingBlock(scene.perNodeLightEntries.data() + begin, int32_t(end - begin), *lights, node, (offset & kLightOffsetOffscreenBit) != 0,
        settings, runs, block);
}

void LightingModule::SetupForwardBaseLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block)
{
    ::SetupForwardBaseLights(device, context, block, m_Textures);
}

void LightingModule::SetupForwardAddLight(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block, int32_t index, float fade)
{
    // The additive pass handles pixel lights alone. With a pixelLightCount of 2, indices 0 and 1
    // are set up, while 2 or -1 leaves the device and context untouched.
    if (index >= 0 && index < block.pixelLightCount)
        ::SetupForwardAddLight(device, context, *static_cast<const CameraLight*>(block.GetLight(index).light), m_Textures, fade);
}

void LightingModule::SetupVertexLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block)
{
    SetupVertexLitLights(device, context.keywords, block);
}

void LightingModule::GetDeferredLights(const CullResults& results, DeferredLightsView& out) { ::GetDeferredLights(results, out); }

void LightingModule::SetupDeferredLightKeywords(ShaderPassContext& context, const DeferredLight& light) { ::SetupDeferredLightKeywords(context, light); }

Material* LightingModule::GetSkyboxMaterial(const GameObject*)
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? static_cast<Material*>(settings->m_SkyboxMaterial) : nullptr;
}

void LightingModule::RenderSkybox(Material& material, Camera& camera) { DrawSkybox(&material, camera); }

bool LightingModule::GetLightScissorRect(const void* light, const RectInt& viewport, RectInt& rect)
{
    // A null light answers false before the cast is dereferenced, and the rectangle is then left
    // unwritten.
    return light != nullptr && ::GetLightScissorRect(*static_cast<const CameraLight*>(light), viewport, rect);
}

void LightingModule::GetAmbientProbe(float* coefficients)
{
    const RenderSettings* settings = GetRenderSettings();
    // Without settings the whole array is zeroed, so the caller can use it uninitialised either
    // way.
    for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
        coefficients[i] = settings != nullptr ? settings->GetAmbientProbeInUse().coefficients[i] : 0.0f;
}

int32_t LightingModule::GetLightmapsMode()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

bool LightingModule::GetLightProbes(LightProbesView& out)
{
    const ILightProbeAsset* probes = ::GetLightProbes();
    if (probes == nullptr)
        return false;
    // The output is written just on this path; after a false result it still holds what the caller
    // put there.
    probes->GetView(out);
    return true;
}

void LightingModule::FindTetrahedron(const LightProbesView& probes, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out)
{
    ::FindTetrahedron(probes, position, cachedIndex, out);
}

void LightingModule::ApplyAmbientAndFogColors(GfxDevice& device)
{
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient(device);
}

float LightingModule::GetFogDensity()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogDensityInUse() : 0.0f;
}

Vector4f LightingModule::GetAmbientColor()
{
    const RenderSettings* settings = GetRenderSettings();
    // Checked apart from the colour read because the sky colour is taken by reference from the
    // settings object.
    if (settings == nullptr)
        return Vector4f(0, 0, 0, 0);
    const ColorRGBAf& sky = settings->GetAmbientSkyColor();
    return Vector4f(sky.r, sky.g, sky.b, sky.a);
}

bool LightingModule::GetFog()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr && settings->m_Fog;
}

void LightingModule::SetFog(bool enabled)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetUseFog(enabled);
}

// Registers the callbacks and runs none of them, so no module exists until the registry's
// initialise step is carried out.
void RegisterLightingModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&LightingModuleInitialize);
    registry.perModule.Register(&LightingModuleNoStep);
    registry.cleanup.Register(&LightingModuleCleanup);
}

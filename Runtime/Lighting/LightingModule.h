/*
 * Answers the renderer's lighting questions by passing them to the managers, settings and culling
 * code that hold the data; the class itself keeps just the default light textures. In a forward
 * frame CullLights fills the cull results, PrepareSceneLights turns them into the shared scene,
 * BuildForwardLightsBlock selects a node's lights and the Setup methods bind them. A shadow map
 * goes from StartShadowMapJob through RenderShadowMapFromJob to ReleaseShadowMapJob, and can be
 * kept in a cache. Lights, jobs and caches cross this interface as untyped pointers, which the
 * implementation casts back without checking their type.
 */
#pragma once
// The lighting library behind the object model's light seam: what the
// rendering library asks of the scene's lights and render settings. The
// library's initialise callback installs it, its cleanup removes it; it has
// no player-loop step (lighting runs inside the cameras' culls and renders
// and on scene changes).
#include "Runtime/Lighting/Forward/ForwardLightSetup.h"
#include "Runtime/Objects/Modules/LightModule.h"

class LightingModule : public ILightModule
{
public:
    void RefreshAllLights() override;
    // The caller provides room for kLightProbeCoefficientCount floats.
    void GetAmbientProbe(float* coefficients) override;
    int32_t GetLightmapsMode() override;
    // Returns false when no light probes are available; read the view after a true result alone.
    bool GetLightProbes(LightProbesView& out) override;
    void FindTetrahedron(const LightProbesView& probes, const Vector3f& position, int32_t cachedIndex, LightProbePositionRecord& out) override;
    void ApplyAmbientAndFogColors(GfxDevice& device) override;
    float GetFogDensity() override;
    Vector4f GetAmbientColor() override;
    bool GetFog() override;
    void SetFog(bool enabled) override;
    void CullLights(Camera& camera, CullResults& results) override;
    void ProcessCullingGroups(const CullingParameters& parameters, int32_t cameraInstanceID) override;
    bool GetProbeSource(const Transform* transform, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance) override;
    void CopyReflectionProbeData(ReflectionProbeSetData& out) override;
    // Takes the probe data as an argument instead of asking the manager, so a caller can blend
    // from its own copy made by CopyReflectionProbeData.
    void BlendReflectionProbes(const ReflectionProbeSetData& probes, const RenderNode& node, const ReflectionProbeBlendData& defaultBlend,
        ReflectionProbeBlendData& out) override;
    // Proxy volumes (LightingModuleProxyVolumes.cpp).
    bool IsProxyVolumeRenderingEnabled() override;
    // The volume on the renderer's own game object wins over the one on its override object; -1
    // means neither has a volume.
    int32_t FindProxyVolumeIndex(const BaseRenderer& renderer) override;
    void UpdateProxyVolumes() override;
    // Replaces the contents of the array, or leaves them alone when there is no volume manager.
    void CopyProxyVolumeRecords(dynamic_array<ProxyVolumeRenderRecord>& out) override;
    void UpdateReflectionProbes() override;
    int32_t AppendProjectorNode(int32_t key, uint32_t nodeIndex, const Projector& projector, RenderNodeQueue& queue, PageAllocationCursor& cursor) override;
    void PrepareSceneLights(const CullResults& results, SharedRendererScene& scene) override;
    // Safe to call without scene lights or for a node without a run: the block is then built from
    // the ambient probe and an empty list.
    void BuildForwardLightsBlock(const SharedRendererScene& scene, uint32_t nodeIndex, const RenderNode& node, int32_t pixelLightCount, bool vertexLit,
        float fade, ForwardLightRuns& runs, ForwardLightBlock& block) override;
    void SetupForwardBaseLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block) override;
    void SetupForwardAddLight(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block, int32_t index, float fade) override;
    void SetupVertexLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block) override;
    void SetupLightmaps(GfxDevice& device, const SharedRendererScene& scene, ShaderPassContext& context, uint32_t lightmapIndexWord) override;
    void GetLightmapDecodeValues(Vector4f& baked, Vector4f& realtime) override;
    void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPropertySheet& sheet) override;
    // The light must be a CameraLight from the cull, or null, which answers false.
    bool GetLightScissorRect(const void* light, const RectInt& viewport, RectInt& rect) override;
    void GetDeferredLights(const CullResults& results, DeferredLightsView& out) override;
    void SetupDeferredLightKeywords(ShaderPassContext& context, const DeferredLight& light) override;
    void GetDeferredReflections(DeferredReflectionsView& out) override;
    // The render settings' skybox material (there is no skybox component).
    Material* GetSkyboxMaterial(const GameObject* cameraObject) override;
    void RenderSkybox(Material& material, Camera& camera) override;

    // Shadows (LightingModuleShadows.cpp).
    void SetupShadowCasterDrawing(ShaderPassContext& context, int32_t shadowProjection) override;
    bool IsShadowRenderingEnabled(const Camera& camera) override;
    bool GetLightShadowInfo(const void* light, ShadowLightInfo& info) override;
    bool IsInsideShadowCullingVolume(const RenderLoopContext& context, const AABB& bounds) override;
    bool HasShadowedDirectionalLight(const CullResults& results) override;
    // Returns null when the light has no shadow entry in this cull. The result is a job handle for
    // the two methods below.
    void* StartShadowMapJob(const void* light, const RenderLoopContext& context, const MinMaxAABB& receiverBounds) override;
    // False means that no map was drawn and the output was not written. The job is not released
    // here, so ReleaseShadowMapJob is still needed.
    bool RenderShadowMapFromJob(void* job, ShadowMapData& map) override;
    void ReleaseShadowMapJob(void* job) override;
    // The caller keeps the returned cache and gives it back to DestroyShadowMapCache.
    void* CreateShadowMapCache() override;
    void ClearShadowMapCache(void* cache) override;
    void DestroyShadowMapCache(void* cache) override;
    // Lights are matched by their owner's ID rather than by pointer, so an entry can be found
    // again through a different light record.
    bool FindCachedShadowMap(void* cache, const void* light, ShadowMapData& map) override;
    void StoreCachedShadowMap(void* cache, const void* light, const ShadowMapData& map) override;
    void SetCascadeParameters(GfxDevice& device, ShaderPassContext& context, const ShadowMapData& map) override;
    bool RenderScreenSpaceShadowMask(GfxDevice& device, ShaderPassContext& context, const void* light, const ShadowMapData& map,
        ShadowTextureBinding& mask) override;
    // Gives a zero vector when there is no current quality level.
    Vector4f CalculateShadowFadeParameters(const Camera& camera) override;

private:
    // The default spot and point textures, taken on the main thread when a
    // snapshot is made; the render jobs read them.
    ForwardLightTextures m_Textures;
};

void RegisterLightingModule();

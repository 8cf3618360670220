/*
 * Implements the light module interface without any state: a method returns a constant, fills its
 * output with a fixed or passed-in value, or does nothing. Calls therefore do not influence one
 * another, and a setter has no effect on the matching getter. Where a body is empty or just
 * answers false, reference arguments keep what the caller put in them. A double that changes one
 * answer has to override the methods that go with it too.
 */
#pragma once
// A base for the tests' light modules: every answer neutral (no ambient,
// no fog, no lights, probes, lightmaps, shadows or skybox), so a double
// overrides only what its test drives.
#include "Runtime/Objects/Modules/LightModule.h"

// Holds no data members, so one instance can serve several tests without a reset between them.
class TestLightModule : public ILightModule
{
public:
    // Writes kLightProbeCoefficientCount floats, so the caller's array must have room for that
    // many.
    void GetAmbientProbe(float* coefficients) override
    {
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            coefficients[i] = 0.0f;
    }
    int32_t GetLightmapsMode() override { return 0; }
    // False leaves the view untouched; an override that answers true has to fill it as well.
    bool GetLightProbes(LightProbesView&) override { return false; }
    void FindTetrahedron(const LightProbesView&, const Vector3f&, int32_t, LightProbePositionRecord& out) override
    {
        // The whole record is assigned, so nothing of an earlier lookup survives in a reused one:
        // four zero weights and -1 in the last field.
        out = LightProbePositionRecord{ { 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f, -1 };
    }
    // The results stay exactly as the caller prepared them, with no light added.
    void CullLights(Camera&, CullResults&) override {}
    void PrepareSceneLights(const CullResults&, SharedRendererScene&) override {}
    Material* GetSkyboxMaterial(const GameObject*) override { return nullptr; }
    void RenderSkybox(Material&, Camera&) override {}
    void BuildForwardLightsBlock(const SharedRendererScene&, uint32_t, const RenderNode&, int32_t, bool, float, ForwardLightRuns&, ForwardLightBlock&) override {}
    void SetupForwardBaseLights(GfxDevice&, ShaderPassContext&, const ForwardLightBlock&) override {}
    void SetupForwardAddLight(GfxDevice&, ShaderPassContext&, const ForwardLightBlock&, int32_t, float) override {}
    void SetupVertexLights(GfxDevice&, ShaderPassContext&, const ForwardLightBlock&) override {}
    // Neither vector is written, so callers must initialise both before they read them.
    void GetLightmapDecodeValues(Vector4f&, Vector4f&) override {}
    void SetLightmapDecodeValues(const Vector4f&, const Vector4f&, ShaderPropertySheet&) override {}
    void SetupLightmaps(GfxDevice&, const SharedRendererScene&, ShaderPassContext&, uint32_t) override {}
    bool GetLightScissorRect(const void*, const RectInt&, RectInt&) override { return false; }
    // A null list goes with a count of 0, so a loop over the lights never dereferences it.
    void GetDeferredLights(const CullResults&, DeferredLightsView& out) override { out = DeferredLightsView{ nullptr, 0, -1, false }; }
    void SetupDeferredLightKeywords(ShaderPassContext&, const DeferredLight&) override {}
    void GetDeferredReflections(DeferredReflectionsView& out) override { out = DeferredReflectionsView{ nullptr, 0, 0, Vector4f(1, 1, 0, 0) }; }
    void ApplyAmbientAndFogColors(GfxDevice&) override {}
    float GetFogDensity() override { return 0.0f; }
    Vector4f GetAmbientColor() override { return Vector4f(0, 0, 0, 0); }
    bool GetFog() override { return false; }
    // The value is dropped: GetFog still answers false after SetFog(true).
    void SetFog(bool) override {}
    void ProcessCullingGroups(const CullingParameters&, int32_t) override {}
    bool GetProbeSource(const Transform*, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance) override
    {
        // The outputs are set even though the answer is false: the bounds pass through unchanged,
        // and index and importance are both -1.
        outBounds = bounds;
        outIndex = outImportance = -1;
        return false;
    }
    void CopyReflectionProbeData(ReflectionProbeSetData&) override {}
    void BlendReflectionProbes(const ReflectionProbeSetData&, const RenderNode&, const ReflectionProbeBlendData& defaultBlend, ReflectionProbeBlendData& out) override
    {
        // The caller's default blend comes back unchanged, so the output is defined without any
        // probe data.
        out = defaultBlend;
    }
    bool IsProxyVolumeRenderingEnabled() override { return false; }
    int32_t FindProxyVolumeIndex(const BaseRenderer&) override { return -1; }
    void UpdateProxyVolumes() override {}
    void CopyProxyVolumeRecords(dynamic_array<ProxyVolumeRenderRecord>&) override {}
    void UpdateReflectionProbes() override {}
    // Adds no node and leaves the queue and the cursor where they were, in line with the 0
    // returned.
    int32_t AppendProjectorNode(int32_t, uint32_t, const Projector&, RenderNodeQueue&, PageAllocationCursor&) override { return 0; }
    void SetupShadowCasterDrawing(ShaderPassContext&, int32_t) override {}
    bool IsShadowRenderingEnabled(const Camera&) override { return false; }
    bool GetLightShadowInfo(const void*, ShadowLightInfo&) override { return false; }
    bool IsInsideShadowCullingVolume(const RenderLoopContext&, const AABB&) override { return false; }
    bool HasShadowedDirectionalLight(const CullResults&) override { return false; }
    // The null job matches the two methods below, which ignore the pointer: rendering from it
    // answers false and releasing it does nothing.
    void* StartShadowMapJob(const void*, const RenderLoopContext&, const MinMaxAABB&) override { return nullptr; }
    bool RenderShadowMapFromJob(void*, ShadowMapData&) override { return false; }
    void ReleaseShadowMapJob(void*) override {}
    // No cache is allocated, and the other cache methods ignore the pointer they get. An override
    // that allocates one must also override DestroyShadowMapCache, or the memory is never freed.
    void* CreateShadowMapCache() override { return nullptr; }
    void ClearShadowMapCache(void*) override {}
    void DestroyShadowMapCache(void*) override {}
    bool FindCachedShadowMap(void*, const void*, ShadowMapData&) override { return false; }
    // Nothing is kept, so a lookup after a store still misses.
    void StoreCachedShadowMap(void*, const void*, const ShadowMapData&) override {}
    void SetCascadeParameters(GfxDevice&, ShaderPassContext&, const ShadowMapData&) override {}
    bool RenderScreenSpaceShadowMask(GfxDevice&, ShaderPassContext&, const void*, const ShadowMapData&, ShadowTextureBinding&) override { return false; }
    Vector4f CalculateShadowFadeParameters(const Camera&) override { return Vector4f(0, 0, 0, 0); }
};

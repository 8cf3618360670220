#pragma once
// A base for the tests' light modules: the scene-wide values a module must
// give, neutral (no ambient, no fog, no shadows), so a double overrides
// only what its test drives.
#include "Runtime/Objects/Modules/LightModule.h"

class TestLightModule : public ILightModule
{
public:
    void GetAmbientProbe(float* coefficients) override
    {
        for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
            coefficients[i] = 0.0f;
    }
    void ApplyAmbientAndFogColors(GfxDevice&) override {}
    float GetFogDensity() override { return 0.0f; }
    Vector4f GetAmbientColor() override { return Vector4f(0, 0, 0, 0); }
    bool GetFog() override { return false; }
    void SetFog(bool) override {}
    void ProcessCullingGroups(const CullingParameters&, int32_t) override {}
    bool GetProbeSource(const Transform*, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance) override
    {
        outBounds = bounds;
        outIndex = outImportance = -1;
        return false;
    }
    void CopyReflectionProbeData(ReflectionProbeSetData&) override {}
    void BlendReflectionProbes(const ReflectionProbeSetData&, const RenderNode&, const ReflectionProbeBlendData& defaultBlend, ReflectionProbeBlendData& out) override
    {
        out = defaultBlend;
    }
    int32_t AppendProjectorNode(int32_t, uint32_t, const Projector&, RenderNodeQueue&, PageAllocationCursor&) override { return 0; }
    void SetupShadowCasterDrawing(ShaderPassContext&, int32_t) override {}
    bool IsShadowRenderingEnabled(const Camera&) override { return false; }
    bool GetLightShadowInfo(const void*, ShadowLightInfo&) override { return false; }
    bool IsInsideShadowCullingVolume(const RenderLoopContext&, const AABB&) override { return false; }
    bool HasShadowedDirectionalLight(const CullResults&) override { return false; }
    void* StartShadowMapJob(const void*, const RenderLoopContext&, const MinMaxAABB&) override { return nullptr; }
    bool RenderShadowMapFromJob(void*, ShadowMapData&) override { return false; }
    void ReleaseShadowMapJob(void*) override {}
    void* CreateShadowMapCache() override { return nullptr; }
    void ClearShadowMapCache(void*) override {}
    void DestroyShadowMapCache(void*) override {}
    bool FindCachedShadowMap(void*, const void*, ShadowMapData&) override { return false; }
    void StoreCachedShadowMap(void*, const void*, const ShadowMapData&) override {}
    void SetCascadeParameters(GfxDevice&, ShaderPassContext&, const ShadowMapData&) override {}
    bool RenderScreenSpaceShadowMask(GfxDevice&, ShaderPassContext&, const void*, const ShadowMapData&, ShadowTextureBinding&) override { return false; }
    Vector4f CalculateShadowFadeParameters(const Camera&) override { return Vector4f(0, 0, 0, 0); }
};

#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
LightingModule* s_LightingModule = nullptr;

void LightingModuleInitialize()
{
    if (s_LightingModule == nullptr)
        s_LightingModule = NewWithLabel<LightingModule>(kMemRenderer);
    SetLightModule(s_LightingModule);
}

void LightingModuleCleanup()
{
    if (GetLightModule() == s_LightingModule)
        SetLightModule(nullptr);
    DeleteWithLabel(s_LightingModule, kMemRenderer);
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

void LightingModule::GetAmbientProbe(float* coefficients)
{
    const RenderSettings* settings = GetRenderSettings();
    for (int32_t i = 0; i < kLightProbeCoefficientCount; ++i)
        coefficients[i] = settings != nullptr ? settings->GetAmbientProbeInUse().coefficients[i] : 0.0f;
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

void RegisterLightingModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&LightingModuleInitialize);
    registry.perModule.Register(&LightingModuleNoStep);
    registry.cleanup.Register(&LightingModuleCleanup);
}

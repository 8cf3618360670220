/*
 * Puts the shader code behind the IShaderModule interface, so that callers reach it through the
 * installed module pointer. The methods forward to static or free functions and keep no state, so
 * one static object serves everyone. InstallShaderModule has to run before the module can be
 * reached.
 */
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Shaders/GpuRequirements.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/ShaderRenderingHooks.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

namespace
{
class ShaderModule final : public IShaderModule
{
public:
    Object* GetDefaultMaterial() override { return Material::GetDefaultMaterial(); }
    void ProcessPendingShaders() override { Shader::ProcessScheduledShaders(); }
    void ClearBuiltMaterialProperties() override { ClearBuiltPropertiesOfEveryMaterial(); }
    void InitializeShaderRuntime() override { Varnith::InitGlobalMaximumLOD(); }
    void CreateGlobalPassContext() override { ShaderPassContext::CreateGlobal(); }
    // The returned pointer is not needed: the call is made to cache the shader and set the default
    // runtime shader.
    void LoadErrorShader() override { Shader::GetErrorShader(); }
    void UnloadDefaultShader() override { Shader::UnloadDefaultShader(); }
    void DestroyGlobalPassContext() override { ShaderPassContext::DestroyGlobal(); }
    // The leading :: is required, because the member of the same name would otherwise hide the
    // free function.
    core::string CheckGpuRequirements() override { return ::CheckGpuRequirements(GetGraphicsCaps()); }
    void SetShaderTimeValues(float time) override { ::SetShaderTimeValues(time); }
    void WarmUpVariantCollection(ShaderVariantCollection& collection) override
    {
        // The hook is optional; without one, warming up does nothing.
        if (GetShaderRenderingHooks().warmUpVariantCollection != nullptr)
            GetShaderRenderingHooks().warmUpVariantCollection(collection);
    }
};

ShaderModule s_ShaderModule;
}

void InstallShaderModule()
{
    SetShaderModule(&s_ShaderModule);
}

void RemoveShaderModule()
{
    // Leaves a different module in place if one was installed since.
    if (GetShaderModule() == &s_ShaderModule)
        SetShaderModule(nullptr);
}

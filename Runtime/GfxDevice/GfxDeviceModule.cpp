#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// The shader module's own start and shut-down: the tag table and the
// keyword registry.
void InitShaderModule(void*)
{
    Varnith::InitShaderTags();
    ShaderKeywordRegistry::Create();
    Varnith::InitGlobalMaximumLOD();
}

// The preload manager hands over the quality level's upload settings once
// a step, which runs the pending uploads.
void ProcessUploadsWithSettings(IGfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    static_cast<GfxDevice&>(device).ProcessAsyncResourceUploads(timeSliceMs, bufferSizeMB, 0);
}

void WaitAsyncRenderJobsOf(IGfxDevice& device)
{
    static_cast<GfxDevice&>(device).WaitAsyncRenderJobs();
}

void InvalidateStateOf(IGfxDevice& device)
{
    static_cast<GfxDevice&>(device).InvalidateState();
}

void CleanupShaderModule(void*)
{
    Shader::ClearScheduledShaders();
    Varnith::ClearGlobalMaximumLODInitialized();
    ShaderKeywordRegistry::Destroy();
    Varnith::CleanupShaderTags();
}
}

void RegisterGfxDeviceModuleCallbacks()
{
    AddInitAndCleanupCallbacks(InitFastPropertyNames, CleanupFastPropertyNames, 0);
    RegisterGraphicsCaps();
    SetGfxAsyncUploadFunction(ProcessUploadsWithSettings);
    SetGfxDeviceSceneFunctions(WaitAsyncRenderJobsOf, InvalidateStateOf);
    AddInitAndCleanupCallbacks(InitShaderModule, CleanupShaderModule, 0);
    RegisterShaderClass();
}

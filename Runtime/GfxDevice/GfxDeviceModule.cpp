#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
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
}

void CleanupShaderModule(void*)
{
    ShaderKeywordRegistry::Destroy();
    Varnith::CleanupShaderTags();
}
}

void RegisterGfxDeviceModuleCallbacks()
{
    AddInitAndCleanupCallbacks(InitFastPropertyNames, CleanupFastPropertyNames, 0);
    RegisterGraphicsCaps();
    AddInitAndCleanupCallbacks(InitShaderModule, CleanupShaderModule, 0);
}

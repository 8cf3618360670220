/*
 * Connects the graphics library to the engine at start-up. One entry point queues the init and
 * cleanup callbacks, hands over plain functions and an operations object, and registers the shader
 * classes. Code that knows a device just as an IGfxDevice reaches GfxDevice through those
 * functions and that object, which downcast the reference and forward the call. The shader
 * module's init and cleanup form a pair: the cleanup first unhooks the device-created callback and
 * then takes the tables down, with keywords and tags last.
 */
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/SparseTexturesGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Shaders/Compute/ComputeShader.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"
#include "Runtime/Shaders/TreeWind/TreeWindManager.h"

namespace
{
// The shader module's own start and shut-down: the tag table, the keyword
// registry, the constant-buffer names the build checks, the module behind
// the object model's seam, and the parse of shaders loaded before a device.
void InitShaderModule(void*)
{
    // The tag table and keyword registry come first and the device-created hook last, so these
    // tables already exist when a new device triggers the parse.
    Varnith::InitShaderTags();
    ShaderKeywordRegistry::Create();
    Varnith::InitGlobalMaximumLOD();
    InitShaderBuildNames();
    InstallShaderModule();
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(&Shader::ParseShadersWaitingForDevice);
}

// The preload manager hands over the quality level's upload settings once
// a step, which runs the pending uploads.
void ProcessUploadsWithSettings(IGfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    // The downcast is unchecked, so the device passed in must really be a GfxDevice. The flags
    // argument is fixed at 0 because the caller's signature has no place for it.
    static_cast<GfxDevice&>(device).ProcessAsyncResourceUploads(timeSliceMs, bufferSizeMB, 0);
}

// A free function is needed because the scene code is handed function pointers, which take the
// device as an argument instead of being called on it.
void WaitAsyncRenderJobsOf(IGfxDevice& device)
{
    static_cast<GfxDevice&>(device).WaitAsyncRenderJobs();
}

void InvalidateStateOf(IGfxDevice& device)
{
    static_cast<GfxDevice&>(device).InvalidateState();
}

// What the player's frame steps and shutdown ask of the current device.
class FrameOperations final : public IGfxDeviceFrameOperations
{
public:
    // The object holds no data of its own; each method works on the device it is given, so one
    // instance can serve whichever device is current.
    bool PresentsAtLoopEnd(IGfxDevice& device) override { return Of(device).PresentsAtLoopEnd(); }
    bool IsInsideFrame(IGfxDevice& device) override { return Of(device).IsInsideFrame(); }
    void BeginFrame(IGfxDevice& device) override { Of(device).BeginFrame(); }
    void EndFrame(IGfxDevice& device) override { Of(device).EndFrame(); }
    void PresentFrameWithVSync(IGfxDevice& device, int32_t vsyncInterval) override { Of(device).PresentFrameWithVSync(vsyncInterval); }
    void SetProjectionFlipY(IGfxDevice& device, bool flip) override { Of(device).SetProjectionFlipY(flip); }
    bool IsDeviceUsable(IGfxDevice& device) override { return Of(device).IsDeviceUsable(); }
    bool TryRecoverDevice(IGfxDevice& device) override { return Of(device).TryRecoverDevice(); }
    void ResetFrameStats(IGfxDevice& device) override { Of(device).ResetFrameStats(); }
    void SetActiveDisplay(IGfxDevice& device, int32_t displayIndex) override { Of(device).SetActiveDisplay(displayIndex); }
    void FinishBufferFillJobs(IGfxDevice& device) override { Of(device).FinishBufferFillJobs(); }
    bool AreGraphicsJobsDisabled(IGfxDevice& device) override { return Of(device).AreGraphicsJobsDisabled(); }
    // The leading :: is essential. Inside this class the plain name finds this method first, and
    // since a GfxDevice also converts to IGfxDevice&, the call would compile and recurse without
    // end instead of reaching the free function.
    void EndDynamicVBOFrame(IGfxDevice& device) override { ::EndDynamicVBOFrame(Of(device)); }
    bool GetSRGBWrite(IGfxDevice& device) override { return Of(device).GetSRGBWrite(); }
    void SetSRGBWrite(IGfxDevice& device, bool enable) override { Of(device).SetSRGBWrite(enable); }
    void FinishRendering(IGfxDevice& device) override { Of(device).FinishRendering(); }

private:
    // The single place where this class turns the interface into the concrete type. static_cast
    // makes no run-time check, so a device of another type gives undefined behaviour rather than
    // an error.
    static GfxDevice& Of(IGfxDevice& device) { return static_cast<GfxDevice&>(device); }
};

void CleanupShaderModule(void*)
{
    // Unhooked before anything is torn down, so a device created from here on cannot start a parse
    // against tables that are going away. The pointer has to be the same one that InitShaderModule
    // registered.
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(&Shader::ParseShadersWaitingForDevice);
    RemoveShaderModule();
    // Drops the shaders still scheduled while the keyword registry and the tag table exist; both
    // are destroyed further down.
    Shader::ClearScheduledShaders();
    Varnith::ClearGlobalMaximumLODInitialized();
    ShaderKeywordRegistry::Destroy();
    Varnith::CleanupShaderTags();
}
}

void RegisterGfxDeviceModuleCallbacks()
{
    // This pair is added with the same 0 as the shader module's pair below, so that argument does
    // not rank one ahead of the other.
    AddInitAndCleanupCallbacks(InitFastPropertyNames, CleanupFastPropertyNames, 0);
    // Runs right here during registration, unlike the shader module's tables, which wait for the
    // init callback.
    Varnith::InitDefaultGrabName();
    RegisterTreeWindModule();
    RegisterGraphicsCaps();
    RegisterSparseTexturesGLES();
    RegisterTransformFeedbackSkinningGLES();
    SetGfxAsyncUploadFunction(ProcessUploadsWithSettings);
    SetGfxDeviceSceneFunctions(WaitAsyncRenderJobsOf, InvalidateStateOf);
    // Static storage keeps the object alive after this function returns. The address is handed out
    // on the next line, and an ordinary local would leave that pointer dangling.
    static FrameOperations s_FrameOperations;
    SetGfxDeviceFrameOperations(&s_FrameOperations);
    // Just queues the two functions. None of the shader module's tables exist yet when this
    // function returns, so code added here must not use tags or keywords.
    AddInitAndCleanupCallbacks(InitShaderModule, CleanupShaderModule, 0);
    RegisterShaderClass();
    RegisterMaterialClass();
    RegisterScriptMapperClass();
    RegisterComputeShaderClass();
}

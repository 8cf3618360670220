/*
 * Answers the camera code's question whether a script-side pipeline is active, and hands it a
 * camera list when asked. The graphics settings' asset is resolved anew on each call, so nothing
 * is remembered between hand-overs. The two entry points travel as a pair in one constant hook,
 * which is installed and removed as a whole.
 */
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderPipeline.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Camera/ScriptableRenderPipelineHook.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderContext.h"

namespace
{
    // Null when there are no graphics settings as well as when their reference no longer resolves.
    Object* ResolvePipelineAsset()
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        return settings != nullptr ? ResolveReference(settings->GetCustomRenderPipeline()) : nullptr;
    }

    // The camera code is handed this object's address, so it has static storage.
    const ScriptableRenderPipelineHook kScriptableRenderPipelineHook = { &IsScriptRenderPipelineAssetActive, &RenderCamerasWithScriptRenderPipeline };
}

bool IsScriptRenderPipelineAssetActive()
{
    return GetMonoManagerPtr() != nullptr && ResolvePipelineAsset() != nullptr;
}

void RenderCamerasWithScriptRenderPipeline(Camera* const* cameras, size_t count)
{
    if (GetMonoManagerPtr() == nullptr)
        return;
    Object* asset = ResolvePipelineAsset();
    ScriptingObjectPtr assetWrapper = asset != nullptr ? Scripting::GetScriptingWrapperForInstanceID(asset->GetInstanceID()) : nullptr;
    // Declared outside the inner block so that it outlives the invocation, which passes its raw
    // address to script.
    ScriptableRenderContext context;
    {
        ScriptInvocation invocation(GetEngineScriptClasses().Method(kEngineScript_RenderPipelineManager_DoRenderLoop_Internal));
        ScriptingObjectPtr cameraArray = Scripting::NewArray(Scripting::ScriptClassOfNativeType(&TypeRecords::Camera), sizeof(ScriptingObjectPtr),
            static_cast<int32_t>(count));
        // Keeps the caller's order. A count of zero gives an empty array, and the script call
        // still happens.
        for (size_t i = 0; i < count; ++i)
            Scripting::SetArrayObjectElement(cameraArray, static_cast<int32_t>(i), Scripting::GetScriptingWrapper(cameras[i]));
        invocation.AddObject(assetWrapper);
        invocation.AddArray(cameraArray);
        invocation.AddIntPtr(&context);
        invocation.Invoke();
    }
    for (size_t i = 0; i < count; ++i)
        cameras[i]->ClearIntermediateRenderers();
}

void InstallScriptableRenderPipelineHook()
{
    SetScriptableRenderPipelineHook(&kScriptableRenderPipelineHook);
}

void RemoveScriptableRenderPipelineHook()
{
    SetScriptableRenderPipelineHook(nullptr);
}

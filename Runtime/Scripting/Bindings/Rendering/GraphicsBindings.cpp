// The internal calls of the script Graphics: DrawMeshNow, a mesh (or one of
// its submeshes) drawn at once at a matrix with the pass a script activated
// last, seen from the camera rendering when there is one; and the most
// instances one instanced draw takes.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Serialized/Shader.h"

using Bindings::NativeOrRaise;

namespace
{
    // The transform type of the script entry: uniform scale.
    constexpr int32_t kScriptDrawTransformType = 1;
    constexpr int32_t kMaxDrawMeshInstanceCount = 1023;

    int32_t GetMaxDrawMeshInstanceCount() { return kMaxDrawMeshInstanceCount; }

    void DrawMeshNow(ScriptObject* meshObject, int32_t subMesh, Matrix4x4f* matrix)
    {
        Mesh* mesh = NativeOrRaise<Mesh>(meshObject);
        if (mesh == nullptr)
            return;
        const ImmediatePassRecord& pass = GetScriptPassState();
        if (static_cast<Shader*>(PPtr<Shader>(pass.shaderInstanceID)) == nullptr)
        {
            ErrorString("DrawMesh requires material.SetPass before!");
            return;
        }
        if (pass.result == -1)
        {
            ErrorString("DrawMesh requires a successful material.SetPass before!");
            return;
        }
        GfxDevice* device = GetGfxDeviceUnchecked();
        if (device == nullptr)
            return;
        const Matrix4x4f savedView = device->GetViewMatrix();
        RenderManager* renderManager = GetRenderManagerPtr();
        if (Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCameraPtr() : nullptr)
            device->SetViewMatrix(camera->GetWorldToCameraMatrix());
        DrawMeshAtMatrix(*device, static_cast<uint32_t>(pass.result), *mesh, subMesh, *matrix, kScriptDrawTransformType);
        device->SetViewMatrix(savedView);
    }
}

void RegisterGraphicsBindings()
{
    RegisterInternalCall("TarvoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2", &DrawMeshNow);
    RegisterInternalCall("TarvoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount", &GetMaxDrawMeshInstanceCount);
}

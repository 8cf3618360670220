#pragma once
// The seam to the shader and material module: what the object model asks of
// materials, and the shader steps of the player's graphics start-up, frame
// and shut-down. Until the module installs itself there are no materials and
// the steps are skipped.
#include "Runtime/Core/Strings/CoreString.h"

class Object;
class ShaderVariantCollection;

class IShaderModule
{
public:
    virtual ~IShaderModule() = default;

    // The engine's default material, made once on first use; null when none
    // can be made.
    virtual Object* GetDefaultMaterial() = 0;
    // Rebuilds or releases the shaders queued during the frame.
    virtual void ProcessPendingShaders() {}
    // Unloading everything: every live material drops its built sheet.
    virtual void ClearBuiltMaterialProperties() {}

    // Graphics start: the shader runtime's global state, then the global
    // pass context with its property sheet; later (the built-in resources
    // loaded) the error shader, before any other shader is parsed.
    virtual void InitializeShaderRuntime() {}
    virtual void CreateGlobalPassContext() {}
    virtual void LoadErrorShader() {}
    // Graphics shut-down, in this order.
    virtual void UnloadDefaultShader() {}
    virtual void DestroyGlobalPassContext() {}
    // Empty when the device can run the shaders, else the reason.
    virtual core::string CheckGpuRequirements() { return core::string(); }
    // A negative time takes the time manager's.
    virtual void SetShaderTimeValues(float time) { (void)time; }
    // Warms the collection's variants up (once per collection).
    virtual void WarmUpVariantCollection(ShaderVariantCollection& collection) { (void)collection; }
};

// Null until the module installs itself.
IShaderModule* GetShaderModule();
// Installs (or, with null, removes) the module; main thread.
void SetShaderModule(IShaderModule* module);

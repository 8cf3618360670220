#pragma once
// The seam to the shader and material module: what the object model asks of
// materials. Until the module installs itself there are no materials.
class Object;

class IShaderModule
{
public:
    virtual ~IShaderModule() = default;

    // The engine's default material, made once on first use; null when none
    // can be made.
    virtual Object* GetDefaultMaterial() = 0;
    // Rebuilds or releases the shaders queued during the frame.
    virtual void ProcessPendingShaders() {}
};

// Null until the module installs itself.
IShaderModule* GetShaderModule();
// Installs (or, with null, removes) the module; main thread.
void SetShaderModule(IShaderModule* module);

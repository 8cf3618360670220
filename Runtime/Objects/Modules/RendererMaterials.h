#pragma once
// The seam to the renderer module's materials: what the object model asks of
// a renderer's material slots. Until the module installs itself callers skip
// the step.
#include <cstdint>

namespace Tarvo { class Component; }

class IRendererMaterials
{
public:
    virtual ~IRendererMaterials() = default;

    // Renderer::SetMaterial: puts the material of the instance ID (0: none)
    // into the slot of the renderer (a component of class Renderer or one
    // derived from it).
    virtual void SetMaterial(Tarvo::Component& renderer, int32_t materialInstanceID, int32_t slot) = 0;
};

// Null until the renderer module installs itself.
IRendererMaterials* GetRendererMaterials();
// Installs (or, with null, removes) the interface; main thread.
void SetRendererMaterials(IRendererMaterials* materials);

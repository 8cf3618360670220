#pragma once
// The seam to the mesh module: what the object model asks of mesh filters,
// and the mesh module's step in the engine's graphics start-up.
// Until the module installs itself callers skip the step.
#include <cstdint>

namespace Tarvo { class Component; }

class IMeshModule
{
public:
    virtual ~IMeshModule() = default;

    // MeshFilter::SetSharedMesh: the filter (a component of class MeshFilter)
    // takes the mesh of the instance ID (0: none), hands it to a renderer on
    // its GameObject and tells the GameObject's components.
    virtual void SetSharedMesh(Tarvo::Component& meshFilter, int32_t meshInstanceID) = 0;
    // The instance ID of the filter's mesh; 0 for none (the answer while
    // the module has no mesh filter).
    virtual int32_t GetMeshInstanceID(Tarvo::Component& meshFilter);
    // The instance ID of a skinned mesh renderer's mesh; 0 for none or for
    // another component.
    virtual int32_t GetSkinnedMeshInstanceID(Tarvo::Component& renderer);

    // Engine graphics start-up, once the built-in resources are available:
    // the shared vertex formats of the engine's fixed layouts.
    virtual void CreateStaticVertexFormats() = 0;
};

// Null until the mesh module installs itself.
IMeshModule* GetMeshModule();
// Installs (or, with null, removes) the mesh module; main thread.
void SetMeshModule(IMeshModule* module);

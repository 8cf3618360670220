#pragma once
// Bounds of a GameObject's renderer in the space of the renderer's probe
// anchor. Renderers belong to the renderer module, which answers the questions
// asked of them through RendererBoundsModule once it installs itself; until
// then every GameObject counts as one without a renderer.
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"

class GameObject;
class Transform;
namespace Tarvo { class Component; }

// What the renderer module supplies. The renderer passed in is a component of
// class Renderer or one derived from it.
class RendererBoundsModule
{
public:
    virtual ~RendererBoundsModule() = default;

    // The renderer's bounds in its own local space.
    virtual AABB GetLocalBounds(Tarvo::Component& renderer) = 0;
    // Brings the renderer's cached transform information up to date and
    // returns its local-to-world matrix.
    virtual Matrix4x4f GetTransformInfo(Tarvo::Component& renderer) = 0;
    // The Transform the renderer's probe lookups use: its own when no probe
    // anchor is set. Never null.
    virtual Transform& GetProbeAnchorTransform(Tarvo::Component& renderer) = 0;
    // Whether the renderer draws as part of a static batch (its static-batch
    // sub-mesh count is not 0).
    virtual bool IsPartOfStaticBatch(Tarvo::Component& renderer) = 0;
};

// Null until the renderer module installs itself.
RendererBoundsModule* GetRendererBoundsModule();
// Installs (or, with null, removes) the renderer module; main thread.
void SetRendererBoundsModule(RendererBoundsModule* module);

// The renderer's local bounds transformed into the space of its probe anchor
// Transform. False with out all zero when the GameObject has no renderer, the
// renderer's local bounds have zero extent, or no renderer module is
// installed.
bool GetRendererBoundsInAnchorSpace(const GameObject& gameObject, AABB& out);
// Whether the GameObject's renderer is part of a static batch; false without
// a renderer or a renderer module.
bool IsRendererPartOfStaticBatch(const GameObject& gameObject);

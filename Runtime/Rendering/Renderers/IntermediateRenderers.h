#pragma once
// A list of renderers that live one frame: scene entries and world bounds
// side by side. The list owns its renderers and destroys them when emptied.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"

class BaseRenderer;

class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Appends the renderer's entry (its layer, LOD words all ones, the
    // shadow-casting mode in bits 30-31) and its world bounds; the list takes
    // ownership. False, destroying nothing, when memory ran out.
    bool Add(BaseRenderer* renderer);
    // Destroys the renderers from index on and shrinks both arrays.
    void Clear(size_t from);

    size_t GetCount() const { return m_SceneNodes.size(); }
    const RendererSceneEntry* GetSceneNodes() const { return m_SceneNodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<RendererSceneEntry> m_SceneNodes;
    dynamic_array<AABB> m_Bounds;
};

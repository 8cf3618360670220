/*
 * Keeps two parallel arrays, scene entries and world bounds, in which index i describes the same
 * renderer. Add copies the layer, shadow mode and bounds as they are at that moment, so the
 * renderer must be set up beforehand.
 */
#include "Runtime/Rendering/Renderers/IntermediateRenderers.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

IntermediateRenderers::IntermediateRenderers()
    : m_SceneNodes(kMemDynamicArray), m_Bounds(kMemDynamicArray)
{
}

bool IntermediateRenderers::Add(BaseRenderer* renderer)
{
    // Both arrays get their room before either grows, so a failed reservation cannot leave them
    // with different lengths.
    if (!m_SceneNodes.reserve(m_SceneNodes.size() + 1) || !m_Bounds.reserve(m_Bounds.size() + 1))
        return false;
    RendererSceneEntry entry;
    entry.renderer = renderer;
    entry.layer = renderer->GetLayer();
    entry.staticIndex = 0;
    entry.lodDataIndex = 0xFFFF;
    entry.lodMask = 0xFF;
    entry.spare = 0xFF;
    entry.bits = renderer->GetShadowCastingMode() << kSceneEntryShadowCastingShift;
    m_SceneNodes.push_back(entry);
    m_Bounds.push_back(renderer->GetTransformInfoRaw().worldBounds);
    return true;
}

void IntermediateRenderers::Clear(size_t from)
{
    const size_t count = m_SceneNodes.size();
    if (from >= count)
        return;
    // The renderers are deleted while their entries still exist; the shrinking below just drops
    // the pointers.
    for (size_t i = from; i < count; ++i)
        delete m_SceneNodes[i].renderer;
    m_SceneNodes.resize_uninitialized(from);
    m_Bounds.resize_uninitialized(from);
}

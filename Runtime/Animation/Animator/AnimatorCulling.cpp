// Which renderers tell an Animator whether it is seen. In culling mode 0 it
// always counts as visible; otherwise it watches every renderer of its
// hierarchy through their events (0 became visible, 1 became invisible,
// destroyed) and is visible while any of them is.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// The renderer events, as the renderers raise them.
enum RendererWatchEvent : int32_t
{
    kWatchedRendererBecameVisible = 0,
    kWatchedRendererBecameInvisible = 1
};

void CollectRenderers(Transform& transform, dynamic_array<Object*>& renderers)
{
    if (GameObject* gameObject = transform.GetGameObject())
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Object* component = gameObject->GetComponentAt(i);
            if (component != nullptr && component->IsDerivedFrom(&TypeRecords::Renderer))
                renderers.push_back(component);
        }
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child, renderers);
}
}

void Animator::OnWatchedRendererEvent(void* userData, Object* renderer, int32_t eventType)
{
    Animator& animator = *static_cast<Animator*>(userData);
    auto found = std::find_if(animator.m_WatchedRenderers.begin(), animator.m_WatchedRenderers.end(),
        [renderer](const WatchedRenderer& watched) { return watched.instanceID == renderer->GetInstanceID(); });
    if (found == animator.m_WatchedRenderers.end())
        return;
    if (eventType == kObjectWillBeDestroyed)
    {
        std::copy(found + 1, animator.m_WatchedRenderers.end(), found);
        animator.m_WatchedRenderers.pop_back();
    }
    else if (eventType == kWatchedRendererBecameVisible || eventType == kWatchedRendererBecameInvisible)
        found->visible = eventType == kWatchedRendererBecameVisible;
    animator.UpdateVisibility();
}

void Animator::UpdateVisibility()
{
    const bool wasVisible = m_Visible;
    m_Visible = m_CullingMode == kCullingAlwaysAnimate ||
        std::any_of(m_WatchedRenderers.begin(), m_WatchedRenderers.end(), [](const WatchedRenderer& watched) { return watched.visible; });
    if (!m_Visible || wasVisible)
        return;
    // Seen again: the next stages evaluate whatever the culling skipped,
    // and a culled animator of the running world catches up at once.
    const bool owed = m_FirstEval;
    m_FirstEval = true;
    if (m_CullingMode != kCullingAlwaysAnimate)
        CatchUpOnceSeen(owed);
}

void Animator::WatchRenderers()
{
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (m_CullingMode == kCullingAlwaysAnimate || root == nullptr)
    {
        UnwatchRenderers();
        UpdateVisibility();
        return;
    }
    dynamic_array<Object*> renderers(kMemTempAlloc);
    CollectRenderers(*root, renderers);
    for (Object* renderer : renderers)
    {
        const int32_t id = renderer->GetInstanceID();
        if (std::any_of(m_WatchedRenderers.begin(), m_WatchedRenderers.end(), [id](const WatchedRenderer& watched) { return watched.instanceID == id; }))
            continue;
        renderer->AddEvent(&OnWatchedRendererEvent, this);
        m_WatchedRenderers.push_back(WatchedRenderer{ id, false });
    }
    UpdateVisibility();
}

void Animator::UnwatchRenderers()
{
    for (const WatchedRenderer& watched : m_WatchedRenderers)
        if (Object* renderer = FindObjectInMemory(watched.instanceID))
            renderer->RemoveEvent(&OnWatchedRendererEvent, this);
    m_WatchedRenderers.clear_dealloc();
}

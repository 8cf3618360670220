// The camera's render-event callbacks.
#include "Runtime/Rendering/Camera/Camera.h"

// Equal entries are not merged: one added twice is called twice.
void Camera::AddRenderEventCallback(RenderEventCallback callback, void* userData, int32_t id)
{
    m_RenderEventCallbacks.push_back(RenderEventEntry{ callback, userData, id });
}

// Drops each entry with this callback and user data, whatever its id, and keeps the order.
// Removing A from A, B, A moves B to slot 0 and leaves one entry.
void Camera::RemoveRenderEventCallback(RenderEventCallback callback, void* userData)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_RenderEventCallbacks.size(); ++i)
    {
        const RenderEventEntry entry = m_RenderEventCallbacks[i];
        if (entry.callback != callback || entry.userData != userData)
            m_RenderEventCallbacks[kept++] = entry;
    }
    m_RenderEventCallbacks.resize_uninitialized(kept);
}

void Camera::InvokeRenderEventCallbacks(int32_t id)
{
    // By index: a callback may add another.
    for (size_t i = 0; i < m_RenderEventCallbacks.size(); ++i)
    {
        // A copy, because a callback that adds another may move the array's storage.
        const RenderEventEntry entry = m_RenderEventCallbacks[i];
        if (entry.id == id)
            entry.callback(*this, entry.userData);
    }
}

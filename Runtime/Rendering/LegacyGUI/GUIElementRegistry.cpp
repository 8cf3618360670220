/*
 * Owns the single registry instance and replays its queued changes into the id set.
 */
#include "Runtime/Rendering/LegacyGUI/GUIElementRegistry.h"

namespace
{
GUIElementRegistry* s_Registry = nullptr;
}

void GUIElementRegistry::ApplyPending()
{
    for (const Pending& pending : m_Pending)
    {
        // Order decides: add 7 then remove 7 leaves 7 out, the reverse leaves it in.
        if (pending.add)
            m_Elements.insert(pending.instanceID);
        else
            m_Elements.erase(pending.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return s_Registry;
}

void CreateGUIElementRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = new GUIElementRegistry();
}

void DestroyGUIElementRegistry()
{
    delete s_Registry;
    s_Registry = nullptr;
}

/*
 * Keeps a map from control name to control ID in which no ID stands under two names.
 */
#include "Runtime/Player/GUIEvents/NamedControls.h"

void NamedControls::Set(const core::string& name, int32_t controlID, int32_t ownerIndex)
{
    for (Map::iterator it = m_Controls.begin(); it != m_Controls.end(); ++it)
        if (it->second.controlID == controlID)
        {
            // At most one name can hold the ID, so the search stops before using the erased
            // iterator.
            m_Controls.erase(it);
            break;
        }
    NamedControl& control = m_Controls[name];
    control.controlID = controlID;
    control.ownerIndex = ownerIndex;
}

const NamedControl* NamedControls::Find(const core::string& name) const
{
    Map::const_iterator found = m_Controls.find(name);
    return found != m_Controls.end() ? &found->second : nullptr;
}

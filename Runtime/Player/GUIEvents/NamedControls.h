#pragma once
// The registry of named GUI controls: control name to {control ID, owner
// index}. One per GUI state; the immediate-mode GUI owns it.
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

struct NamedControl
{
    int32_t controlID = 0;
    // -1 for none.
    int32_t ownerIndex = -1;
};

class NamedControls
{
public:
    typedef std::map<core::string, NamedControl, std::less<core::string>,
        stl_allocator<std::pair<const core::string, NamedControl>, kMemInput> > Map;

    // Takes the control ID away from the name that had it, then gives it to
    // name (created when missing) with the owner index (-1 for none).
    void Set(const core::string& name, int32_t controlID, int32_t ownerIndex = -1);
    // Null for an unknown name.
    const NamedControl* Find(const core::string& name) const;
    size_t GetCount() const { return m_Controls.size(); }

private:
    Map m_Controls;
};

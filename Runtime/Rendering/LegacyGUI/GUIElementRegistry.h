#pragma once
// The process-wide set of registered GUI elements (instance ids in
// ascending order) and the adds and removes waiting for the next GUI
// drawing, which applies them; nothing else does.
#include <cstdint>
#include <set>
#include <vector>

class GUIElementRegistry
{
public:
    void QueueAdd(int32_t instanceID) { m_Pending.push_back(Pending{ true, instanceID }); }
    void QueueRemove(int32_t instanceID) { m_Pending.push_back(Pending{ false, instanceID }); }
    // Adds insert, removes erase, in the order queued.
    void ApplyPending();
    const std::set<int32_t>& GetElements() const { return m_Elements; }

private:
    struct Pending
    {
        bool add;
        int32_t instanceID;
    };
    std::set<int32_t> m_Elements;
    std::vector<Pending> m_Pending;
};

// Made by the GUI layer's class initialisation, gone at its clean-up; null
// outside.
GUIElementRegistry* GetGUIElementRegistry();
void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();

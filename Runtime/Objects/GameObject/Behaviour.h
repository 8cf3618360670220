#pragma once
// Behaviour: a component with an enabled flag. It is registered with the
// manager that drives it exactly while it is enabled and its GameObject is
// active in the hierarchy (a detached behaviour counts as inactive).
#include "Runtime/Objects/GameObject/Component.h"

class Behaviour : public Tarvo::Component
{
public:
    // A behaviour starts enabled and unregistered.
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    // Establishes the registration rule; the mode does not matter.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    const TypeRecord* GetTypeRecord() const override;
    // Unregisters when registered; m_Enabled stays.
    void Deactivate(DeactivateMode mode) override;
    bool HasEnabledFlag() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;

    // Driven by the update managers for registered behaviours.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    // Every concrete behaviour adds itself to the manager(s) that drive it,
    // and removes itself again.
    virtual void RegisterWithManager() = 0;
    virtual void UnregisterFromManager() = 0;

    // Registers or unregisters so that registered = enabled and active. The
    // flag changes before the manager call, so a manager that calls back
    // sees the new state.
    void UpdateEnabledState(bool active);
    bool IsAddedToManager() const { return m_IsAddedToManager; }

    static const TypeRecord* GetStaticTypeRecord();

    // The component's field, then m_Enabled ("UInt8", meta 0x101) and Align.
    DECLARE_OBJECT_SERIALIZE()

private:
    bool m_Enabled;
    bool m_IsAddedToManager;
};

// Attaches the class's (abstract) factory and its hooks, which create the
// update managers empty and delete them at shutdown.
void RegisterBehaviourClass();

/*
 * Keeps a behaviour's registration with its manager in step with its enabled flag and its
 * GameObject's activity. Awaking and SetEnabled both lead to UpdateEnabledState, while Deactivate
 * unregisters directly. All of them go through m_IsAddedToManager, so register and unregister
 * calls strictly alternate.
 */
#include "Runtime/Objects/GameObject/Behaviour.h"
#include <type_traits>
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
    , m_Enabled(true)
    , m_IsAddedToManager(false)
{
}

// Unregistering cannot be left to this destructor: the derived part that implements
// UnregisterFromManager is already gone when it runs. Deactivate has to come first.
Behaviour::~Behaviour() {}

void Behaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    UpdateEnabledState(IsActive());
}

const TypeRecord* Behaviour::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Behaviour::GetStaticTypeRecord()
{
    return &TypeRecords::Behaviour;
}

void Behaviour::Deactivate(DeactivateMode)
{
    if (!m_IsAddedToManager)
        return;
    // Since m_Enabled is untouched, a later UpdateEnabledState(true) registers an enabled
    // behaviour again.
    m_IsAddedToManager = false;
    UnregisterFromManager();
}

bool Behaviour::HasEnabledFlag() const
{
    return true;
}

bool Behaviour::GetEnabled() const
{
    return m_Enabled;
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // On an inactive GameObject only the flag changes; registration waits until an update with
    // active true.
    UpdateEnabledState(IsActive());
}

void Behaviour::Update() {}
void Behaviour::FixedUpdate() {}
void Behaviour::LateUpdate() {}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool shouldBeAdded = active && m_Enabled;
    if (shouldBeAdded == m_IsAddedToManager)
        return;
    m_IsAddedToManager = shouldBeAdded;
    if (shouldBeAdded)
        RegisterWithManager();
    else
        UnregisterFromManager();
}

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        // The layout records the flag itself (one byte), so that animation
        // curves can reach it.
        transfer.TransferWithTypeName(m_Enabled, "m_Enabled", "UInt8", kMetaInternalField | kMetaToggle);
    }
    else
    {
        // The flag travels as a byte, and when reading, any nonzero value counts as enabled.
        // Reading does not touch the registration; AwakeAfterLoad brings it in line afterwards.
        uint8_t enabled = m_Enabled ? 1 : 0;
        transfer.Transfer(enabled, "m_Enabled", kMetaInternalField | kMetaToggle);
        if constexpr (TransferFunction::kIsReading)
            m_Enabled = enabled != 0;
    }
    // Runs for the layout and for the data alike, so that both describe the same padding after the
    // one-byte flag.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

void RegisterBehaviourClass()
{
    SetClassFactory(TypeRecords::Behaviour, &AbstractObjectFactory, sizeof(Behaviour));
    SetClassHooks(TypeRecords::Behaviour, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers);
}

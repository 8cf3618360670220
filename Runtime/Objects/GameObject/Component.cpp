/*
 * Gives every component its link to a GameObject and the default answers its subclasses override.
 * A null link means detached, and the methods that rely on the GameObject test for it first. The
 * link has a counterpart in the GameObject's component list: loading sets only the link, and
 * CheckConsistency restores the list entry if it is missing.
 */
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Serialization/Remapping/ReferenceResolution.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace Tarvo
{
    Component::Component(MemoryLabel label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
        , m_GameObject(nullptr)
    {
    }

    Component::~Component() {}

    void Component::AwakeAfterLoad(AwakeFromLoadMode) {}

    void Component::CheckConsistency()
    {
        // An index of -1 means the GameObject does not list this component. A detached component
        // has nothing to compare and passes.
        if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
            return;
        ErrorString(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetTypeRecord()->className).c_str(),
            m_GameObject->GetInstanceID());
        m_GameObject->AddComponentInternal(this);
    }

    const TypeRecord* Component::GetTypeRecord() const
    {
        return GetStaticTypeRecord();
    }

    const TypeRecord* Component::GetStaticTypeRecord()
    {
        return &TypeRecords::Component;
    }

    const char* Component::GetName() const
    {
        // GetTypeRecord is virtual, so a detached component reports its concrete class, not
        // "Component".
        return m_GameObject != nullptr ? m_GameObject->GetName() : GetTypeRecord()->className;
    }

    void Component::SetName(const char* name)
    {
        if (m_GameObject != nullptr)
            m_GameObject->SetName(name);
    }

    uint32_t Component::GetMessageMask() const
    {
        return 0;
    }

    void Component::OnMessageMaskChanged(uint32_t) {}
    void Component::OnComponentDestroying() {}
    void Component::Deactivate(DeactivateMode) {}

    bool Component::HasEnabledFlag() const
    {
        return false;
    }

    bool Component::GetEnabled() const
    {
        // A component without a flag counts as enabled; HasEnabledFlag tells this apart from a
        // flag that is set.
        return true;
    }

    void Component::SetEnabled(bool)
    {
        WarningString(Format("Component of class '%s' does not support SetEnabled calls. Do not call SetEnabled on this class.",
            GetTypeRecord()->className).c_str());
    }

    bool Component::IsActive() const
    {
        return m_GameObject != nullptr && m_GameObject->IsActive();
    }

    void Component::MarkGameObjectForScan(GenericSlowGarbageCollector& collector) const
    {
        // ID 0 stands for no object, which is how a detached component marks nothing.
        MarkInstanceIDForScan(m_GameObject != nullptr ? m_GameObject->GetInstanceID() : 0, collector);
    }

    void Component::SendComponentMessage(const MessageIdentifier& message, const MessageData& data)
    {
        if (m_GameObject != nullptr)
            m_GameObject->SendComponentMessage(message, data);
    }
}

template<class TransferFunction>
void Tarvo::Component::Transfer(TransferFunction& transfer)
{
    // Copying state between components must not move the target to the source's GameObject, so the
    // link is left out.
    if ((transfer.GetFlags() & kTransferCopyObjectState) != 0)
        return;
    // The raw pointer is wrapped as an instance ID for the transfer, with null becoming 0. Reading
    // changes only this local reference, so m_GameObject has to be set from it below.
    PPtr<GameObject> gameObject(m_GameObject);
    transfer.Transfer(gameObject, "m_GameObject", kMetaInternalField | kMetaStrongReference);
    // When the transfer assigned no reference, as when writing, the existing link stays as it is.
    if (ReferenceWasAssigned(transfer))
        m_GameObject = ResolveSerializedReference<GameObject>(gameObject.GetInstanceID(), transfer.GetFlags());
}

IMPLEMENT_OBJECT_SERIALIZE(Tarvo::Component)

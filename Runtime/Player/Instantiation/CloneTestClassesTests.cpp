// The instantiation tests' classes. The file name ends in "Tests" so that
// it builds into the test executable only.
#include "Runtime/Player/Instantiation/CloneTestClasses.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// While this is null, LogEvent drops each event and onEvent is not called either.
std::vector<std::string>* CloneEventLog::events = nullptr;
void (*CloneEventLog::onEvent)(const std::string& event) = nullptr;

// Placeholders until RegisterCloneTestClasses hands both records to RegisterTestClass with their
// base and class ID.
TypeRecord CloneTestComponent::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord CloneTestAsset::s_TypeRecord = MakeUnregisteredTypeRecord();

static void LogEvent(const char* what, const Tarvo::Component& component)
{
    // A component without a GameObject has no name to log, so its event is dropped.
    if (CloneEventLog::events == nullptr || component.GetGameObject() == nullptr)
        return;
    const std::string event = std::string(what) + " " + component.GetGameObject()->GetName();
    // Logged before the callback runs, so the callback finds the event in the list. It gets the
    // local string, not the vector's element, so its reference stays valid even if it clears or
    // grows the vector.
    CloneEventLog::events->push_back(event);
    if (CloneEventLog::onEvent != nullptr)
        CloneEventLog::onEvent(event);
}

CloneTestComponent::CloneTestComponent(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

void CloneTestComponent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    LogEvent("awake", *this);
}

template<class TransferFunction>
void CloneTestComponent::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(CloneTestComponent)

void CloneTestComponent::InitializeClass()
{
    // The callback is tied to this class's record, which is what lets it cast the receiver without
    // a check.
    GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnTransformChildrenChanged,
        [](Object* receiver, int32_t, const MessageData&) { LogEvent("children changed", *static_cast<CloneTestComponent*>(receiver)); },
        nullptr);
}

CloneTestAsset::CloneTestAsset(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

template<class TransferFunction>
void CloneTestAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(CloneTestAsset)

CloneTestBehaviour::CloneTestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

const TypeRecord* CloneTestBehaviour::GetTypeRecord() const
{
    // The engine's record, not one of its own: type checks see a MonoBehaviour, and
    // RegisterCloneTestClasses has nothing to register for this class.
    return &TypeRecords::MonoBehaviour;
}

template<class TransferFunction>
void CloneTestBehaviour::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // Writing leaves the field alone. A script of 7 set before the read is recorded as 7; set only
    // afterwards, the field holds 0, the default script. It stays -1 until a first read.
    if constexpr (TransferFunction::kIsReading)
        scriptSeenByRead = script;
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(CloneTestBehaviour)

void RegisterCloneTestClasses()
{
    RegisterTestClass<CloneTestComponent>(CloneTestComponent::s_TypeRecord, TypeRecords::Component, "CloneTestComponent", 90900,
        &CloneTestComponent::InitializeClass);
    RegisterTestClass<CloneTestAsset>(CloneTestAsset::s_TypeRecord, TypeRecords::NamedObject, "CloneTestAsset", 90901);
}

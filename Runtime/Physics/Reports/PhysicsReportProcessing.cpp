// A step's reports turned into engine messages after the write-back.
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
// Sends one message with a pointer as its parameter. A null receiver is skipped here, so callers
// can pass a missing GameObject without a check of their own.
void SendReportMessage(GameObject* receiver, const MessageIdentifier& message, void* argument)
{
    if (receiver == nullptr)
        return;
    MessageData data = {};
    data.type = message.parameterType;
    data.value.pointerValue = argument;
    receiver->SendComponentMessage(message, data);
}

// The GameObject of the collider's body, or of the collider without one.
GameObject* ReportReceiverOf(const Collider& collider)
{
    const Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? body->GetGameObject() : collider.GetGameObject();
}

bool HandlesTriggerStay(const GameObject* gameObject)
{
    // The supported messages are a bit mask, with the bit for a message at its messageIndex.
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & (1u << EngineMessages::OnTriggerStay.messageIndex)) != 0;
}

// The joint component the instance ID names while it lives on a GameObject.
Tarvo::Component* LiveBrokenJoint(int32_t instanceID)
{
    // Looked up by ID each time rather than kept as a pointer, since message handlers may destroy
    // the joint between two calls.
    Object* object = FindObjectInMemory(instanceID);
    if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Component))
        return nullptr;
    Tarvo::Component* joint = static_cast<Tarvo::Component*>(object);
    return joint->GetGameObject() != nullptr ? joint : nullptr;
}

// Links one bit of a collision record's events to the message it causes.
struct CollisionMessageForEvent
{
    uint32_t event;
    const MessageIdentifier* message;
};
}

// Tells both sides of a trigger pair about each other, each receiver getting the opposite
// collider. The other side is reached through its body when it has one. For a solid child collider
// only the body's GameObject hears of it; if the child is itself a trigger, the child's GameObject
// is told as well. The trigger side always tells its own GameObject, and its body's too when that
// is a different one.
void PhysicsManager::SendTriggerMessage(Collider& trigger, Collider& other, const MessageIdentifier& message)
{
    SendReportMessage(trigger.GetGameObject(), message, &other);
    const Rigidbody* otherBody = other.GetRigidbody();
    SendReportMessage(ReportReceiverOf(other), message, &trigger);
    if (otherBody != nullptr && otherBody->GetGameObject() != other.GetGameObject() && other.GetIsTrigger())
        SendReportMessage(other.GetGameObject(), message, &trigger);
    const Rigidbody* triggerBody = trigger.GetRigidbody();
    if (triggerBody != nullptr && triggerBody->GetGameObject() != trigger.GetGameObject())
        SendReportMessage(triggerBody->GetGameObject(), message, &other);
}

void PhysicsManager::ProcessTriggerEvents()
{
    PhysicsReportBook& book = *m_Reports;
    // Indexed, with the size read again each round and the event copied out, so the vector may
    // grow during a message without leaving a dangling reference. Events added that way are
    // handled in this same loop.
    for (size_t i = 0; i < book.triggerEvents.size(); ++i)
    {
        const TriggerEvent event = book.triggerEvents[i];
        // The key is built from the current shapes, so a pair in which either collider has none is
        // passed over.
        if (event.trigger == nullptr || event.other == nullptr || event.trigger->GetShape() == nullptr || event.other->GetShape() == nullptr)
            continue;
        const TriggerPairKey key = TriggerPairKeyOf(*event.trigger, *event.other);
        if (event.status == PhysicsLib::kPairTouchLost)
        {
            // The pair is marked in both maps, because which one holds it was decided when the
            // touch began.
            book.triggerStayPairs.MarkRemoved(key);
            book.triggerPairs.MarkRemoved(key);
            SendTriggerMessage(*event.trigger, *event.other, EngineMessages::OnTriggerExit);
        }
        else if (event.status == PhysicsLib::kPairTouchFound)
        {
            // Decided once, on entry, over every GameObject that SendTriggerMessage could reach.
            // One that handles the stay message is enough to put the pair in the stay map.
            const bool stays = HandlesTriggerStay(event.trigger->GetGameObject()) || HandlesTriggerStay(event.other->GetGameObject()) ||
                               HandlesTriggerStay(ReportReceiverOf(*event.other)) || HandlesTriggerStay(ReportReceiverOf(*event.trigger));
            TriggerPairMap& map = stays ? book.triggerStayPairs : book.triggerPairs;
            // Stored before the message goes out. Writing over an entry marked removed makes it
            // live again, so a pair lost and found within one step survives the purge.
            map.pairs[key] = TriggerPair{ false, event.trigger, event.other };
            SendTriggerMessage(*event.trigger, *event.other, EngineMessages::OnTriggerEnter);
        }
    }
    book.triggerEvents.clear();
}

void PhysicsManager::SendTriggerStayMessages()
{
    TriggerPairMap& stayPairs = m_Reports->triggerStayPairs;
    // A handler may add entries; the map's iterators stay valid.
    for (auto& entry : stayPairs.pairs)
    {
        TriggerPair& pair = entry.second;
        if (pair.removed)
            continue;
        // The key is built anew from the colliders' present shapes. If a shape was replaced since
        // the entry was stored, the keys differ, and the entry is marked removed instead of
        // sending a message.
        if (pair.trigger != nullptr && pair.other != nullptr && TriggerPairKeyOf(*pair.trigger, *pair.other) == entry.first)
            SendTriggerMessage(*pair.trigger, *pair.other, EngineMessages::OnTriggerStay);
        else
            stayPairs.MarkRemoved(pair, entry.first);
    }
}

void PhysicsManager::SendCollisionMessages()
{
    // Row order is message order. A record with events 20 (found 4 + lost 16) sends enter to both
    // sides, then exit to both sides.
    static const CollisionMessageForEvent kCollisionMessages[] = {
        { PhysicsLib::kPairTouchFound, &EngineMessages::OnCollisionEnter },
        { PhysicsLib::kPairTouchLost, &EngineMessages::OnCollisionExit },
        { PhysicsLib::kPairTouchPersists, &EngineMessages::OnCollisionStay },
    };
    for (Collision& collision : m_Reports->collisions)
    {
        for (const CollisionMessageForEvent& row : kCollisionMessages)
        {
            if ((collision.events & row.event) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // Set before each send, because both sides receive the same record and this field
                // tells them which side they are.
                collision.flipped = side;
                const Rigidbody* body = collision.rigidbody[side];
                const Collider* collider = collision.collider[side];
                GameObject* receiver = body != nullptr ? body->GetGameObject() : collider != nullptr ? collider->GetGameObject() : nullptr;
                SendReportMessage(receiver, *row.message, &collision);
            }
        }
    }
    // Only the count is reset, so the records and their contact lists can be reused by the next
    // step.
    m_Reports->collisions.Clear();
}

void PhysicsManager::BreakJoints()
{
    for (const BrokenJoint& broken : m_Reports->brokenJoints)
    {
        Tarvo::Component* joint = LiveBrokenJoint(broken.instanceID);
        // An inactive GameObject gets no message, but its joint is still destroyed below.
        if (joint != nullptr && joint->GetGameObject()->IsActive())
        {
            // The flag is added to whatever is already set, and the earlier state is put back
            // after the message, before this function's own immediate destruction.
            const int32_t previous = SetDisableImmediateDestruction(IsImmediateDestructionDisabled() | kDisableImmediateDestruction);
            MessageData data = {};
            data.type = EngineMessages::OnJointBreak.parameterType;
            data.value.floatValue = broken.force;
            joint->GetGameObject()->SendComponentMessage(EngineMessages::OnJointBreak, data);
            SetDisableImmediateDestruction(previous);
        }
        // The handler may have destroyed it already.
        if (Tarvo::Component* remaining = LiveBrokenJoint(broken.instanceID))
            DestroyObjectImmediate(remaining);
    }
    m_Reports->brokenJoints.clear();
}

// Turns the recorded step into messages in a fixed order: trigger enter and exit, trigger stay,
// collisions, then broken joints. As entries are stored before the stay pass, a pair that begins
// to touch can get enter and stay in the same step.
void PhysicsManager::ProcessPhysicsReports()
{
    // Handlers must not destroy objects at once here, because the loops and the records still hold
    // plain pointers to colliders and bodies.
    const int32_t previous = SetDisableImmediateDestruction(IsImmediateDestructionDisabled() | kDisableImmediateDestruction);
    ProcessTriggerEvents();
    SendTriggerStayMessages();
    SendCollisionMessages();
    SetDisableImmediateDestruction(previous);
    // Runs after the earlier state is restored, since it destroys joints immediately and sets the
    // flag itself around each message.
    BreakJoints();
}

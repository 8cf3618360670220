// The report tests' classes. The file name ends in "Tests" so that it
// builds into the test executable only.
#include "Runtime/Physics/Reports/ReportTestSupport.h"

#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Physics/Library/FixedConstraint.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"

// Backs the report tests with a handler component that logs the messages it receives and a joint
// component that owns a breakable constraint. Registration binds both type records and points
// seven messages at one callback, which appends to a static log shared by all handlers. Tests read
// that log after a step and clear it themselves, so entries pile up until they do.
TypeRecord PhysicsTestHandler::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord PhysicsTestJoint::s_TypeRecord = MakeUnregisteredTypeRecord();
std::vector<PhysicsTestMessage> PhysicsTestHandler::s_Log;

namespace
{
// The cast holds because this callback is registered under PhysicsTestHandler's type record alone.
void LogReportTestMessage(Object* receiver, int32_t messageIndex, const MessageData& data)
{
    PhysicsTestHandler& handler = *static_cast<PhysicsTestHandler*>(receiver);
    // Fields the message does not carry stay zero: a trigger entry keeps contacts 0 and force 0.
    PhysicsTestMessage entry = {};
    entry.receiver = handler.GetGameObject();
    for (const MessageIdentifier* message : { &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerStay, &EngineMessages::OnTriggerExit,
             &EngineMessages::OnCollisionEnter, &EngineMessages::OnCollisionStay, &EngineMessages::OnCollisionExit, &EngineMessages::OnJointBreak })
        if (message->messageIndex == messageIndex)
            entry.message = message;
    if (data.type == &TypeRecords::Collider)
        entry.collider = static_cast<Object*>(data.value.pointerValue);
    else if (data.type == &TypeRecords::Collision)
    {
        // Values and a contact count are copied, so the log holds no pointer into the collision
        // record.
        const Collision& collision = *static_cast<const Collision*>(data.value.pointerValue);
        entry.flipped = collision.flipped;
        entry.events = collision.events;
        entry.contacts = collision.contacts.size();
        entry.impulse = collision.impulse;
    }
    else if (data.type == &TypeRecords::Float)
        entry.force = data.value.floatValue;
    if (Object* target = handler.destroyTarget)
    {
        // The ID is read first because the target may be gone after the call; a lookup that still
        // finds it means the destruction was refused.
        const int32_t id = target->GetInstanceID();
        // Cleared before the attempt, so each assignment gives one try even if destruction sends
        // this handler another message.
        handler.destroyTarget = nullptr;
        DestroyObjectImmediate(target);
        entry.destroyed = FindObjectInMemory(id) == nullptr;
    }
    PhysicsTestHandler::s_Log.push_back(entry);
}
}

void PhysicsTestHandler::Deactivate(DeactivateMode mode)
{
    if (onDeactivate)
        onDeactivate();
    Tarvo::Component::Deactivate(mode);
}

void PhysicsTestJoint::Connect(PhysicsLib::RigidActor* actor0, const Vector3f& anchor0, PhysicsLib::RigidActor* actor1, float breakForce)
{
    constraint = GetPhysicsSDK()->createFixedConstraint(actor0, PhysicsLib::Pose{ Quaternionf(), anchor0 }, actor1, PhysicsLib::Pose());
    constraint->setBreakForce(breakForce, 1e9f);
    // The ID travels as a pointer-sized value and is not an address to dereference. Looking it up
    // finds nothing once the component is gone, where a stored pointer would dangle.
    constraint->setExternalReference(reinterpret_cast<void*>(static_cast<intptr_t>(GetInstanceID())));
}

void PhysicsTestJoint::CleanupBeforeDestroy()
{
    // Null when Connect was never called.
    if (constraint != nullptr)
        constraint->release();
    constraint = nullptr;
    Tarvo::Component::CleanupBeforeDestroy();
}

void RegisterReportTestClasses()
{
    RegisterTestClass<PhysicsTestJoint>(PhysicsTestJoint::s_TypeRecord, TypeRecords::Component, "PhysicsTestJoint", 90805);
    RegisterTestClass<PhysicsTestHandler>(PhysicsTestHandler::s_TypeRecord, TypeRecords::Component, "PhysicsTestHandler", 90804, [] {
        MessageHandler& handler = GetMessageHandler();
        // The callback has the same list of messages; one added only here would be logged with a
        // null message.
        for (const MessageIdentifier* message : { &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerStay, &EngineMessages::OnTriggerExit,
                 &EngineMessages::OnCollisionEnter, &EngineMessages::OnCollisionStay, &EngineMessages::OnCollisionExit, &EngineMessages::OnJointBreak })
            handler.RegisterMessageCallback(PhysicsTestHandler::s_TypeRecord, *message, &LogReportTestMessage, message->parameterType);
    });
}

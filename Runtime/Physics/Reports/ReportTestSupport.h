#pragma once
// Test classes of the report tests: a handler component that logs the
// physics messages its GameObject receives (and may try to destroy an
// object from inside one), and a joint component over the library's fixed
// constraint that names itself by instance ID.
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class GameObject;
namespace PhysicsLib { class FixedConstraint; class RigidActor; }

struct PhysicsTestMessage
{
    const MessageIdentifier* message;
    GameObject* receiver;
    // The Collider argument of trigger messages.
    Object* collider;
    // Collision messages: the record's flipped, events, contact count and
    // impulse; joint breaks: the force.
    int32_t flipped;
    uint32_t events;
    size_t contacts;
    Vector3f impulse;
    float force;
    // Whether the attempted immediate destruction took effect.
    bool destroyed;
};

// A message's bit in a GameObject's supported-message mask, as the engine
// keeps it: only fast messages have one (bit = message index, all below
// 32); the others have none and reach a component through the message
// handler table alone.
inline uint32_t SupportedMessageBit(const MessageIdentifier& message)
{
    const bool hasBit = message.HasOption(kFastMessage) && message.messageIndex >= 0 && message.messageIndex < 32;
    return hasBit ? 1u << message.messageIndex : 0u;
}

// Class ID 90804, base Component: handles the trigger, collision and joint
// messages; its mask is what it adds to its GameObject's supported-message
// mask.
class PhysicsTestHandler : public Tarvo::Component
{
public:
    PhysicsTestHandler(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    uint32_t GetMessageMask() const override { return messageMask; }
    void Deactivate(DeactivateMode mode) override;

    uint32_t messageMask = 0;
    // Destroyed immediately from inside the next message when set.
    Object* destroyTarget = nullptr;
    // Called from this component's deactivation, while the components after
    // it on its GameObject are still active.
    std::function<void()> onDeactivate;
    static std::vector<PhysicsTestMessage> s_Log;

private:
    friend void RegisterReportTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90805, base Component: a breakable fixed constraint between two
// actors whose external reference is this component's instance ID.
class PhysicsTestJoint : public Tarvo::Component
{
public:
    PhysicsTestJoint(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void CleanupBeforeDestroy() override;

    void Connect(PhysicsLib::RigidActor* actor0, const Vector3f& anchor0, PhysicsLib::RigidActor* actor1, float breakForce);

    PhysicsLib::FixedConstraint* constraint = nullptr;

private:
    friend void RegisterReportTestClasses();
    static TypeRecord s_TypeRecord;
};

void RegisterReportTestClasses();

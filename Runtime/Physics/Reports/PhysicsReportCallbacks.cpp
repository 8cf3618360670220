// The library's step reports, recorded in the manager's report book during
// the blocking fetch of a step.
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/FixedConstraint.h"
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"

namespace
{
Vector3f ReportedActorVelocity(const PhysicsLib::RigidActor* actor)
{
    if (actor == nullptr || !actor->isDynamic())
        return Vector3f(0.0f, 0.0f, 0.0f);
    return static_cast<const PhysicsLib::RigidDynamic*>(actor)->getLinearVelocity();
}

// The pair's points, extracted into scratch memory, and their impulses.
void AppendReportedContacts(const PhysicsLib::ContactPair& pair, Collision& collision)
{
    if (pair.contactCount == 0)
        return;
    ALLOC_TEMP(points, PhysicsLib::ContactPairPoint, pair.contactCount);
    const uint32_t extracted = pair.extractContacts(points, pair.contactCount);
    // The list is sized once and the points written in place: appending
    // one by one kept every point's fields ready for a regrowth that the
    // sizing rules out.
    const size_t first = collision.contacts.size();
    collision.contacts.resize(first + extracted);
    CollisionContact* contacts = collision.contacts.data() + first;
    Vector3f impulse = collision.impulse;
    for (uint32_t i = 0; i < extracted; ++i)
    {
        contacts[i] = CollisionContact{ collision.collider[0], collision.collider[1], points[i].position, points[i].normal, points[i].separation };
        impulse += points[i].impulse;
    }
    collision.impulse = impulse;
}

TriggerPairKey KeyOfLibraryTriggerPair(const PhysicsLib::TriggerPair& pair)
{
    return TriggerPairKey(reinterpret_cast<uintptr_t>(pair.triggerShape), reinterpret_cast<uintptr_t>(pair.otherShape));
}

// The live entry's colliders, the entry marked removed; false without one.
bool TakeLiveTriggerPair(TriggerPairMap& map, const TriggerPairKey& key, TriggerEvent& event)
{
    auto found = map.pairs.find(key);
    if (found == map.pairs.end() || found->second.removed)
        return false;
    event.trigger = found->second.trigger;
    event.other = found->second.other;
    map.MarkRemoved(found->second, key);
    return true;
}
}

void PhysicsManager::onConstraintBreak(PhysicsLib::ConstraintInfo* constraints, uint32_t count)
{
    // The constraint carries the joint's instance ID, never its address: a
    // joint destroyed before its constraint went away must not be read.
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t instanceID = static_cast<int32_t>(reinterpret_cast<intptr_t>(constraints[i].externalReference));
        if (instanceID == 0 || FindObjectInMemory(instanceID) == nullptr)
            continue;
        const float force = constraints[i].constraint != nullptr ? Magnitude(constraints[i].constraint->getLinearForce()) : 0.0f;
        m_Reports->brokenJoints.push_back(BrokenJoint{ instanceID, force });
    }
}

void PhysicsManager::onContact(const PhysicsLib::ContactPairHeader& header, const PhysicsLib::ContactPair* pairs, uint32_t count)
{
    if ((header.flags & (PhysicsLib::kHeaderRemovedActor0 | PhysicsLib::kHeaderRemovedActor1)) != 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsLib::ContactPair& pair = pairs[i];
        if ((pair.flags & (PhysicsLib::kPairRemovedShape0 | PhysicsLib::kPairRemovedShape1)) != 0 || pair.shapes[0] == nullptr ||
            pair.shapes[1] == nullptr)
            continue;
        Collision& collision = m_Reports->collisions.Add();
        collision.events = pair.events;
        for (int side = 0; side < 2; ++side)
        {
            collision.rigidbody[side] = header.actors[side] != nullptr ? static_cast<Rigidbody*>(header.actors[side]->getUserData()) : nullptr;
            collision.collider[side] = static_cast<Collider*>(pair.shapes[side]->getUserData());
        }
        AppendReportedContacts(pair, collision);
        collision.relativeVelocity = ReportedActorVelocity(header.actors[0]) - ReportedActorVelocity(header.actors[1]);
    }
}

void PhysicsManager::onTrigger(PhysicsLib::TriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsLib::TriggerPair& pair = pairs[i];
        const bool shapeRemoved = (pair.flags & (PhysicsLib::kTriggerRemovedTrigger | PhysicsLib::kTriggerRemovedOther)) != 0;
        if (!shapeRemoved)
        {
            m_Reports->triggerEvents.push_back(TriggerEvent{ pair.status, static_cast<Collider*>(pair.triggerShape->getUserData()),
                static_cast<Collider*>(pair.otherShape->getUserData()) });
            continue;
        }
        // The colliders may be gone: only the book's live entries name them.
        const TriggerPairKey key = KeyOfLibraryTriggerPair(pair);
        TriggerEvent event = { pair.status, nullptr, nullptr };
        const bool inStay = TakeLiveTriggerPair(m_Reports->triggerStayPairs, key, event);
        const bool inPairs = TakeLiveTriggerPair(m_Reports->triggerPairs, key, event);
        if (inStay || inPairs)
            m_Reports->triggerEvents.push_back(event);
    }
}

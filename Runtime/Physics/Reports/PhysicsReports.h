#pragma once
// The physics manager's report book: what the library reported during one
// step (trigger events, collision records with their contact points, broken
// joints) and the trigger pairs that currently overlap. The manager fills
// it from the library's callbacks and turns it into messages after the
// step's write-back. Main thread only.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;
class Rigidbody;

// One contact point of a collision record: on the second collider's
// surface, the normal pointing from the second collider to the first.
struct CollisionContact
{
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;
    float separation;
};

// One reported shape pair of a step; travels as the parameter of the
// collision messages. Side A is index 0.
struct Collision
{
    // Touch found 4, persists 8, lost 16 (several may be set).
    uint32_t events = 0;
    // 0 while the message goes to side A, 1 while it goes to side B.
    uint8_t flipped = 0;
    Rigidbody* rigidbody[2] = { nullptr, nullptr };
    Collider* collider[2] = { nullptr, nullptr };
    Vector3f impulse = Vector3f(0.0f, 0.0f, 0.0f);
    // Velocity of side A minus that of side B; only dynamic actors move.
    Vector3f relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    std::vector<CollisionContact, stl_allocator<CollisionContact, kMemPhysics> > contacts;
};

// The collision records of the current step. Emptying the list keeps its
// records and their contact lists for the next step's reports: a step of
// resting bodies reports the same pairs again, and allocating each record's
// contact list anew every step cost more than the reports' messages.
class CollisionRecordList
{
public:
    // A record with default fields and no contacts, appended to the list.
    Collision& Add();
    // Empties the list; the records' storage stays for reuse.
    void Clear() { m_Count = 0; }

    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    Collision* begin() { return m_Records.data(); }
    Collision* end() { return m_Records.data() + m_Count; }
    const Collision& operator[](size_t index) const { return m_Records[index]; }

private:
    std::vector<Collision, stl_allocator<Collision, kMemPhysics> > m_Records;
    size_t m_Count = 0;
};

struct TriggerEvent
{
    // Touch found 4 or touch lost 16.
    uint32_t status;
    Collider* trigger;
    Collider* other;
};

struct TriggerPair
{
    bool removed;
    Collider* trigger;
    Collider* other;
};

// A broken joint's instance ID and the force its constraint last applied.
struct BrokenJoint
{
    int32_t instanceID;
    float force;
};

// (trigger shape, other shape), ordered as two unsigned integers.
typedef std::pair<uintptr_t, uintptr_t> TriggerPairKey;

// An ordered map of overlapping pairs with the keys of its entries marked
// removed; those are erased at the end of the step.
struct TriggerPairMap
{
    std::map<TriggerPairKey, TriggerPair, std::less<TriggerPairKey>, stl_allocator<std::pair<const TriggerPairKey, TriggerPair>, kMemPhysics> > pairs;
    std::vector<TriggerPairKey, stl_allocator<TriggerPairKey, kMemPhysics> > eraseList;

    // Marks a live entry removed; false without one.
    bool MarkRemoved(const TriggerPairKey& key);
    void MarkRemoved(TriggerPair& pair, const TriggerPairKey& key);
    // Erases the listed keys whose entries are still marked removed.
    void Purge();
    void Clear();
};

// The key of a pair from its colliders' current shapes.
TriggerPairKey TriggerPairKeyOf(const Collider& trigger, const Collider& other);

struct PhysicsReportBook
{
    std::vector<TriggerEvent, stl_allocator<TriggerEvent, kMemPhysics> > triggerEvents;
    CollisionRecordList collisions;
    // Pairs whose objects handle the stay message, and all others.
    TriggerPairMap triggerStayPairs;
    TriggerPairMap triggerPairs;
    std::vector<BrokenJoint, stl_allocator<BrokenJoint, kMemPhysics> > brokenJoints;
};

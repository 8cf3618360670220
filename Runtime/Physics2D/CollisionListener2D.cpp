// The recording half of the contact listener: the table and the four
// library callbacks. Nothing here runs script code.
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Room reserved in each new record, so the first four entries are added without growing the array
// during the step.
const size_t kContactEntryCapacity2D = 4;

// The cast is unchecked: the fixture's user data must hold a Collider2D pointer or null. Callers
// ignore a contact when either side gives null.
Collider2D* ColliderOfFixture(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

int32_t RigidbodyIDOfCollider(const Collider2D& collider)
{
    const Rigidbody2D* rigidbody = collider.GetAttachedRigidbody(false);
    return rigidbody != nullptr ? rigidbody->GetInstanceID() : 0;
}

// Goes through the ID rather than a kept pointer, so a destroyed body yields null instead of a
// dangling address. The type test covers an ID that names some other kind of object.
Rigidbody2D* LiveRigidbody2D(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindObjectInMemory(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Rigidbody2D) ? static_cast<Rigidbody2D*>(object) : nullptr;
}

// The velocity of the body's material at the world point.
b2Vec2 PointVelocity2D(const b2Body& body, const b2Vec2& point)
{
    const b2Vec2 v = body.GetLinearVelocity();
    const float w = body.GetAngularVelocity();
    const b2Vec2 c = body.GetWorldCenter();
    // Linear velocity plus the spin around the centre of mass. With v = (1, 0), w = 2, centre (0,
    // 0) and point (0, 3) the result is (1 - 2 * 3, 0) = (-5, 0).
    return b2Vec2(v.x - w * (point.y - c.y), v.y + w * (point.x - c.x));
}

// Orders the sides by the pair; false when A belongs to the second collider.
bool OrderContactSides(const ColliderPair& key, b2Fixture* fixtureA, int32_t childA, b2Fixture* fixtureB, int32_t childB, ContactSides2D& sides)
{
    const bool aFirst = ColliderOfFixture(fixtureA) == key.first;
    sides.firstFixture = aFirst ? fixtureA : fixtureB;
    sides.secondFixture = aFirst ? fixtureB : fixtureA;
    sides.firstChildIndex = aFirst ? childA : childB;
    sides.secondChildIndex = aFirst ? childB : childA;
    return aFirst;
}

// Both fixtures and both child indexes must match, because one fixture pair can have several
// contacts at once, for example one for each edge of a chain. The pointer is valid only until the
// entry array next changes.
ContactEntry2D* FindContactEntry(ContactPairRecord& record, const ContactSides2D& sides)
{
    for (ContactEntry2D& entry : record.contacts)
        if (entry.firstFixture == sides.firstFixture && entry.secondFixture == sides.secondFixture && entry.firstChildIndex == sides.firstChildIndex &&
            entry.secondChildIndex == sides.secondChildIndex)
            return &entry;
    return nullptr;
}

// Overwrites the entry with the last one and shortens the array, so removal is cheap but order is
// not kept: removing the first of A, B, C leaves C, B. Pointers to entries must not be used
// afterwards.
void RemoveContactEntry(ContactPairRecord& record, ContactEntry2D& entry)
{
    entry = record.contacts.back();
    record.contacts.pop_back();
}
}

// Hashes the instance IDs, which means dereferencing both colliders: neither the null key nor the
// all-bits-set key may be passed in, and a collider must still exist when its pair is looked up.
uint32_t ColliderPairHash::operator()(const ColliderPair& pair) const
{
    // Going unsigned makes negative IDs usable and lets the multiplications below wrap with a
    // defined result.
    const uint32_t a = static_cast<uint32_t>(pair.first->GetInstanceID());
    const uint32_t b = static_cast<uint32_t>(pair.second->GetInstanceID());
    const uint32_t h1 = a * 4097u + 0x7ED55D16u;
    const uint32_t h2 = (h1 ^ b ^ (h1 >> 19)) ^ 0xC761C23Cu;
    const uint32_t h3 = h2 * 33u;
    return (h3 + 0xE9F8CC1Du) ^ ((h3 << 9) + 0xACCF6200u);
}

// Gives both argument orders the same key, which the table relies on because its equality compares
// side by side. IDs 12 and -8 always give the collider with -8 first. Neither pointer may be null.
ColliderPair MakeColliderPair(Collider2D* a, Collider2D* b)
{
    if (b->GetInstanceID() < a->GetInstanceID())
        return ColliderPair{ b, a };
    return ColliderPair{ a, b };
}

// A fresh record is a pending enter. BeginFixtureContact fills in the colliders, the body IDs and
// the first touch count.
ContactPairRecord::ContactPairRecord()
    : contacts(kMemPhysics2D)
    , state(kContactPairEnter2D)
    , touchingCount(0)
    , firstRigidbodyID(0)
    , secondRigidbodyID(0)
    , firstCollider(nullptr)
    , secondCollider(nullptr)
    , enabled(true)
    , trigger(false)
    , rebuilding(false)
    , receivingCollider(nullptr)
{
}

Rigidbody2D* ContactPairRecord::GetFirstRigidbody() const
{
    return LiveRigidbody2D(firstRigidbodyID);
}

Rigidbody2D* ContactPairRecord::GetSecondRigidbody() const
{
    return LiveRigidbody2D(secondRigidbodyID);
}

CollisionListener2D::CollisionListener2D()
{
    // The table needs two keys that no real pair can equal, one for free slots and one for erased
    // slots, and they must be set before the first insert.
    m_Pairs.set_empty_key(ColliderPair{ nullptr, nullptr });
    Collider2D* const deleted = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    m_Pairs.set_deleted_key(ColliderPair{ deleted, deleted });
}

CollisionListener2D::~CollisionListener2D()
{
    Clear();
}

// The table stores plain pointers and owns the records, so they are freed before the slots are
// dropped; clearing alone would leak them.
void CollisionListener2D::Clear()
{
    for (auto& entry : m_Pairs)
        DeleteWithLabel(entry.second, kMemPhysics2D);
    m_Pairs.clear();
}

ContactPairRecord* CollisionListener2D::FindRecord(const ColliderPair& key) const
{
    auto position = m_Pairs.find(key);
    return position != m_Pairs.end() ? position->second : nullptr;
}

// The arguments may come in either order. The constness is cast away only to build the key;
// neither collider is changed.
const ContactPairRecord* CollisionListener2D::FindPair(const Collider2D* a, const Collider2D* b) const
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    return FindRecord(MakeColliderPair(const_cast<Collider2D*>(a), const_cast<Collider2D*>(b)));
}

// The record is freed first because its pointer is reached through the slot that the erase gives
// up.
void CollisionListener2D::EraseRecord(PairTable2D::iterator position)
{
    DeleteWithLabel(position->second, kMemPhysics2D);
    m_Pairs.erase(position);
}

// Only counts the touch. The contact's points are added later by PreSolve, which the library does
// not call for sensors, so trigger pairs get no entries this way.
void CollisionListener2D::BeginContact(b2Contact* contact)
{
    BeginFixtureContact(contact->GetFixtureA(), contact->GetFixtureB(), contact->IsEnabled());
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // The point count is taken from the local manifold, since the world manifold does not carry
    // one.
    SolveFixtureContact(contact->GetFixtureA(), contact->GetChildIndexA(), contact->GetFixtureB(), contact->GetChildIndexB(), manifold,
        contact->GetManifold()->pointCount, contact->IsEnabled());
}

// Adds the solver's impulses to the entry that PreSolve made earlier in the step. Without a record
// or an entry there is nothing to complete and the call does nothing.
void CollisionListener2D::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    Collider2D* colliderA = ColliderOfFixture(contact->GetFixtureA());
    Collider2D* colliderB = ColliderOfFixture(contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const ColliderPair key = MakeColliderPair(colliderA, colliderB);
    ContactPairRecord* record = FindRecord(key);
    if (record == nullptr)
        return;
    ContactSides2D sides;
    // The returned side order is not needed: impulses are plain amounts per point and do not
    // change sign with the side.
    OrderContactSides(key, contact->GetFixtureA(), contact->GetChildIndexA(), contact->GetFixtureB(), contact->GetChildIndexB(), sides);
    ContactEntry2D* entry = FindContactEntry(*record, sides);
    if (entry == nullptr)
        return;
    // The smaller count wins, so an entry with 1 point and an impulse with 2 copies just the first
    // and leaves the unused slot alone.
    const int32_t count = entry->pointCount < impulse->count ? entry->pointCount : impulse->count;
    for (int32_t i = 0; i < count && i < 2; ++i)
    {
        entry->normalImpulses[i] = impulse->normalImpulses[i];
        entry->tangentImpulses[i] = impulse->tangentImpulses[i];
    }
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    // The contact may begin anew later.
    contact->SetEnabled(true);
    EndFixtureContact(contact->GetFixtureA(), contact->GetChildIndexA(), contact->GetFixtureB(), contact->GetChildIndexB());
}

// Opens a pair or adds one more touching contact to it. Colliders can touch through several
// contacts at once, so touchingCount tells when the last one ends.
void CollisionListener2D::BeginFixtureContact(b2Fixture* fixtureA, b2Fixture* fixtureB, bool enabled)
{
    Collider2D* colliderA = ColliderOfFixture(fixtureA);
    Collider2D* colliderB = ColliderOfFixture(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const ColliderPair key = MakeColliderPair(colliderA, colliderB);
    // One sensor is enough to make the whole pair a trigger pair.
    const bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    if (ContactPairRecord* record = FindRecord(key))
    {
        record->enabled = enabled;
        record->trigger = trigger;
        ++record->touchingCount;
        // A rebuild may have moved a collider to another body since.
        record->firstRigidbodyID = RigidbodyIDOfCollider(*key.first);
        record->secondRigidbodyID = RigidbodyIDOfCollider(*key.second);
        // An exit that was not yet reported is taken back: exit returns to stay, enter-exit
        // returns to enter. During a rebuild the state was already set to stay and is left alone.
        if (!record->rebuilding)
        {
            if (record->state == kContactPairExit2D)
                record->state = kContactPairStay2D;
            else if (record->state == kContactPairEnterExit2D)
                record->state = kContactPairEnter2D;
        }
        return;
    }
    ContactPairRecord* record = NewWithLabel<ContactPairRecord>(kMemPhysics2D);
    record->contacts.reserve(kContactEntryCapacity2D);
    record->touchingCount = 1;
    record->enabled = enabled;
    record->trigger = trigger;
    record->firstCollider = key.first;
    record->secondCollider = key.second;
    record->firstRigidbodyID = RigidbodyIDOfCollider(*key.first);
    record->secondRigidbodyID = RigidbodyIDOfCollider(*key.second);
    // The table takes ownership only when the insert succeeds; otherwise the record is freed here.
    if (!m_Pairs.insert({ key, record }).second)
        DeleteWithLabel(record, kMemPhysics2D);
}

// Writes the contact's current geometry into its entry, adding the entry on first sight. Begin
// must have made the record before; without one the call is ignored. A later step overwrites the
// values, so a report shows the latest.
void CollisionListener2D::SolveFixtureContact(b2Fixture* fixtureA, int32_t childA, b2Fixture* fixtureB, int32_t childB, const b2WorldManifold& manifold,
    int32_t pointCount, bool enabled)
{
    Collider2D* colliderA = ColliderOfFixture(fixtureA);
    Collider2D* colliderB = ColliderOfFixture(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const ColliderPair key = MakeColliderPair(colliderA, colliderB);
    ContactPairRecord* record = FindRecord(key);
    if (record == nullptr)
        return;
    ContactSides2D sides;
    const bool aFirst = OrderContactSides(key, fixtureA, childA, fixtureB, childB, sides);
    ContactEntry2D* entry = FindContactEntry(*record, sides);
    if (entry == nullptr)
    {
        // Zeroed, so the impulses read 0 until PostSolve supplies them and the entry does not
        // start out as removed.
        ContactEntry2D fresh = {};
        fresh.firstFixture = sides.firstFixture;
        fresh.secondFixture = sides.secondFixture;
        fresh.firstChildIndex = sides.firstChildIndex;
        fresh.secondChildIndex = sides.secondChildIndex;
        record->contacts.push_back(fresh);
        if (record->contacts.empty())
            return;
        entry = &record->contacts.back();
    }
    // The pair has one flag for all its contacts, so the contact solved last decides it, while
    // each entry keeps its own below.
    record->enabled = enabled;
    entry->enabled = enabled;
    // The library's normal points from A to B; ours towards the first.
    const float sign = aFirst ? -1.0f : 1.0f;
    // The arrays hold two points, so the count is forced into 0 to 2: -1 becomes 0 and 3 becomes
    // 2.
    entry->pointCount = pointCount < 0 ? 0 : (pointCount > 2 ? 2 : pointCount);
    // If A is the first side and the library gives (1, 0), the stored normal is (-1, 0), from the
    // second collider towards the first.
    entry->normal = Vector2f(sign * manifold.normal.x, sign * manifold.normal.y);
    const b2Body& firstBody = *sides.firstFixture->GetBody();
    const b2Body& secondBody = *sides.secondFixture->GetBody();
    for (int32_t i = 0; i < entry->pointCount; ++i)
    {
        const b2Vec2 point = manifold.points[i];
        // Under PreSolve the bodies still have their velocities from before the contact is
        // resolved, so this is the approach speed rather than the result of the bounce. A second
        // body moving at (-3, 0) against a resting first gives (-3, 0).
        const b2Vec2 relative = PointVelocity2D(secondBody, point) - PointVelocity2D(firstBody, point);
        entry->points[i] = Vector2f(point.x, point.y);
        entry->separations[i] = manifold.separations[i];
        entry->relativeVelocities[i] = Vector2f(relative.x, relative.y);
    }
}

// Undoes one begin. With two contacts touching, the first end takes the count from 2 to 1 and
// leaves the state alone; only the end that reaches 0 marks the pair as parted.
void CollisionListener2D::EndFixtureContact(b2Fixture* fixtureA, int32_t childA, b2Fixture* fixtureB, int32_t childB)
{
    Collider2D* colliderA = ColliderOfFixture(fixtureA);
    Collider2D* colliderB = ColliderOfFixture(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const ColliderPair key = MakeColliderPair(colliderA, colliderB);
    ContactPairRecord* record = FindRecord(key);
    if (record == nullptr)
        return;
    --record->touchingCount;
    // Trigger pairs keep no entries, so there is none to look for.
    if (!record->trigger)
    {
        ContactSides2D sides;
        OrderContactSides(key, fixtureA, childA, fixtureB, childB, sides);
        if (ContactEntry2D* entry = FindContactEntry(*record, sides))
        {
            // A pending enter still carries the contact.
            if (record->state == kContactPairEnter2D || record->state == kContactPairEnterExit2D)
                entry->removed = true;
            else
                RemoveContactEntry(*record, *entry);
        }
    }
    // A pair already reported becomes an exit. One whose enter is still waiting becomes
    // enter-exit, so a touch that begins and ends between two reports is not lost. A rebuild skips
    // both, as its contacts may begin again.
    if (record->touchingCount <= 0 && !record->rebuilding)
    {
        if (record->state == kContactPairStay2D)
            record->state = kContactPairExit2D;
        else if (record->state == kContactPairEnter2D)
            record->state = kContactPairEnterExit2D;
    }
}

// Has to run before the fixtures are destroyed, because the library calls EndContact while doing
// so and the flag must already be set by then. A pending enter or exit is replaced by stay as
// well.
void CollisionListener2D::MarkColliderPairsRebuilding(const Collider2D* collider)
{
    for (auto& entry : m_Pairs)
    {
        if (entry.first.first != collider && entry.first.second != collider)
            continue;
        entry.second->rebuilding = true;
        entry.second->state = kContactPairStay2D;
    }
}

// Compares addresses only and ignores the touch count. If the library ends one of these contacts
// later, EndFixtureContact finds no record and returns.
void CollisionListener2D::RemoveColliderPairs(const Collider2D* collider)
{
    for (auto position = m_Pairs.begin(); position != m_Pairs.end(); ++position)
        if (position->first.first == collider || position->first.second == collider)
            EraseRecord(position);
}

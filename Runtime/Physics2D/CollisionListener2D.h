#pragma once
// CollisionListener2D: the 2D world's contact listener. Inside the step it
// only records: one ContactPairRecord per pair of colliders, with one
// ContactEntry2D per touching library contact of a solid pair. After the
// step the fixed update asks it to report, which turns the records into
// copies and sends the six 2D collision and trigger messages from those
// copies, so handlers may change the table freely. Main thread only.
#include <cstdint>
#include <vector>
#include <box2d/b2_world_callbacks.h>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

class b2Fixture;
struct b2WorldManifold;
class Collider2D;
class Rigidbody2D;

enum ContactPairState2D : int32_t
{
    kContactPairEnter2D = 1,
    kContactPairExit2D = 2,
    kContactPairEnterExit2D = 3,
    kContactPairStay2D = 4
};

// The key: the collider with the lower instance ID first. Empty: both null;
// deleted: every bit set.
struct ColliderPair
{
    Collider2D* first;
    Collider2D* second;
};

struct ColliderPairHash
{
    uint32_t operator()(const ColliderPair& pair) const;
};

struct ColliderPairEqual
{
    bool operator()(const ColliderPair& a, const ColliderPair& b) const { return a.first == b.first && a.second == b.second; }
};

// One touching library contact of a solid pair, first/second as the pair.
struct ContactEntry2D
{
    bool removed;
    bool enabled;
    b2Fixture* firstFixture;
    b2Fixture* secondFixture;
    int32_t firstChildIndex;
    int32_t secondChildIndex;
    int32_t pointCount;
    // Points from the second collider towards the first.
    Vector2f normal;
    Vector2f points[2];
    // The second body's point velocity minus the first's.
    Vector2f relativeVelocities[2];
    float separations[2];
    float normalImpulses[2];
    float tangentImpulses[2];
};

// One pair's record; reports are copies of it and are what a "Collision2D"
// message carries. The rigid bodies are held by instance ID and resolved
// when used: a rebuild may move a collider to another body, and the former
// one may be gone by the time the pair is reported.
struct ContactPairRecord
{
    ContactPairRecord();

    dynamic_array<ContactEntry2D> contacts;
    int32_t state;
    int32_t touchingCount;
    int32_t firstRigidbodyID;
    int32_t secondRigidbodyID;
    Collider2D* firstCollider;
    Collider2D* secondCollider;
    bool enabled;
    bool trigger;
    bool rebuilding;
    // While messages go out: the collider whose game object receives.
    Collider2D* receivingCollider;

    // The live Rigidbody2D the ID names, else null.
    Rigidbody2D* GetFirstRigidbody() const;
    Rigidbody2D* GetSecondRigidbody() const;
};

typedef std::vector<ContactPairRecord, stl_allocator<ContactPairRecord, kMemTempAlloc>> ContactReportList2D;

// A library contact's sides in the pair's order.
struct ContactSides2D
{
    b2Fixture* firstFixture;
    b2Fixture* secondFixture;
    int32_t firstChildIndex;
    int32_t secondChildIndex;
};

class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();
    ~CollisionListener2D() override;
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // The paths the callbacks take, also fed by contacts the library never
    // makes (fixtures in any order; they are put in the pair's order).
    void BeginFixtureContact(b2Fixture* fixtureA, b2Fixture* fixtureB, bool enabled);
    void SolveFixtureContact(b2Fixture* fixtureA, int32_t childA, b2Fixture* fixtureB, int32_t childB, const b2WorldManifold& manifold,
        int32_t pointCount, bool enabled);
    void EndFixtureContact(b2Fixture* fixtureA, int32_t childA, b2Fixture* fixtureB, int32_t childB);

    // Reports every pair (collider null) or the pairs naming the collider,
    // sending the messages when asked.
    void ReportContacts(const Collider2D* collider, bool send);
    // Erases every pair naming the collider, without messages.
    void RemoveColliderPairs(const Collider2D* collider);
    // Every pair naming the collider goes to stay with the rebuild flag, so
    // contacts ending and beginning again around a rebuild send nothing.
    void MarkColliderPairsRebuilding(const Collider2D* collider);
    static void SendReports(ContactReportList2D& reports);
    // Forgets every pair (the world goes away).
    void Clear();

    size_t GetPairCount() const { return m_Pairs.size(); }
    // Null when the pair has no record.
    const ContactPairRecord* FindPair(const Collider2D* a, const Collider2D* b) const;

private:
    typedef OpenHashMap<ColliderPair, ContactPairRecord*, ColliderPairHash, ColliderPairEqual, kMemPhysics2D> PairTable2D;

    ContactPairRecord* FindRecord(const ColliderPair& key) const;
    void EraseRecord(PairTable2D::iterator position);

    PairTable2D m_Pairs;
};

// The pair key of two colliders, the lower instance ID first.
ColliderPair MakeColliderPair(Collider2D* a, Collider2D* b);

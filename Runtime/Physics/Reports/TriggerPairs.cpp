// The book of overlapping trigger pairs: marking, purging and the upkeep
// colliders and bodies ask for when they leave or start handling stays.
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"

namespace
{
// Tracks overlapping trigger pairs in a plain map and a stay map, both keyed by the addresses of
// the two colliders' shapes. Removal has two phases: marking flags an entry and queues its key,
// and the purge that follows report processing erases it. Refreshing copies live plain entries
// into the stay map. The collider and body variants share the same templates and differ only in
// the predicate that picks pairs.
bool TriggerPairInvolvesCollider(const TriggerPair& pair, const Collider& collider)
{
    return pair.trigger == &collider || pair.other == &collider;
}

// Matches on the body each collider reports at the time of the call, so a leaving body's pairs
// must be marked while its colliders still report it.
bool TriggerPairInvolvesBody(const TriggerPair& pair, const Rigidbody& body)
{
    return (pair.trigger != nullptr && pair.trigger->GetRigidbody() == &body) || (pair.other != nullptr && pair.other->GetRigidbody() == &body);
}

template<class Involves>
void MarkInvolvedTriggerPairsRemoved(TriggerPairMap& map, Involves involves)
{
    // Marking erases nothing, so the loop's iterators stay valid; skipping flagged entries avoids
    // queueing a key twice.
    for (auto& entry : map.pairs)
        if (!entry.second.removed && involves(entry.second))
            map.MarkRemoved(entry.second, entry.first);
}

// Copies the matching live entries of the plain map into the stay map under
// the keys of their colliders' current shapes.
template<class Involves>
void CopyInvolvedTriggerPairsToStay(PhysicsReportBook& book, Involves involves)
{
    for (const auto& entry : book.triggerPairs.pairs)
    {
        const TriggerPair& pair = entry.second;
        // Without a shape there is no address to build a key from.
        if (pair.removed || !involves(pair) || pair.trigger->GetShape() == nullptr || pair.other->GetShape() == nullptr)
            continue;
        // Assignment also revives a stay entry that was marked but not yet purged, since the
        // copied pair has removed false; the purge then keeps it.
        book.triggerStayPairs.pairs[TriggerPairKeyOf(*pair.trigger, *pair.other)] = pair;
    }
}
}

// The order matters: (trigger, other) and (other, trigger) are different keys. A collider that
// gets a new shape also gets a new key, so its older entry is no longer found through this
// function.
TriggerPairKey TriggerPairKeyOf(const Collider& trigger, const Collider& other)
{
    return TriggerPairKey(reinterpret_cast<uintptr_t>(trigger.GetShape()), reinterpret_cast<uintptr_t>(other.GetShape()));
}

// False for an unknown or already flagged pair, so true means this call ended a live one.
bool TriggerPairMap::MarkRemoved(const TriggerPairKey& key)
{
    auto found = pairs.find(key);
    if (found == pairs.end() || found->second.removed)
        return false;
    MarkRemoved(found->second, key);
    return true;
}

// The pair must be the one stored under this key, or the purge would miss it.
void TriggerPairMap::MarkRemoved(TriggerPair& pair, const TriggerPairKey& key)
{
    pair.removed = true;
    eraseList.push_back(key);
}

void TriggerPairMap::Purge()
{
    // A key can be queued twice in one step, as with found, lost, found, lost: the first pass
    // erases the entry and the second finds nothing.
    for (const TriggerPairKey& key : eraseList)
    {
        auto found = pairs.find(key);
        // A later touch-found made the entry live again.
        if (found != pairs.end() && found->second.removed)
            pairs.erase(found);
    }
    eraseList.clear();
}

void TriggerPairMap::Clear()
{
    pairs.clear();
    eraseList.clear();
}

void PhysicsManager::PurgeTriggerPairs()
{
    m_Reports->triggerStayPairs.Purge();
    m_Reports->triggerPairs.Purge();
}

void PhysicsManager::ClearTriggerPairs()
{
    m_Reports->triggerStayPairs.Clear();
    m_Reports->triggerPairs.Clear();
}

void PhysicsManager::RefreshTriggerStayForCollider(const Collider& collider)
{
    CopyInvolvedTriggerPairsToStay(*m_Reports, [&collider](const TriggerPair& pair) { return TriggerPairInvolvesCollider(pair, collider); });
}

void PhysicsManager::RefreshTriggerStayForRigidbody(const Rigidbody& body)
{
    CopyInvolvedTriggerPairsToStay(*m_Reports, [&body](const TriggerPair& pair) { return TriggerPairInvolvesBody(pair, body); });
}

void PhysicsManager::RemoveTriggerPairsOfCollider(const Collider& collider)
{
    auto involves = [&collider](const TriggerPair& pair) { return TriggerPairInvolvesCollider(pair, collider); };
    // Both maps are marked, since a pair left in the stay map would outlive its plain entry.
    MarkInvolvedTriggerPairsRemoved(m_Reports->triggerStayPairs, involves);
    MarkInvolvedTriggerPairsRemoved(m_Reports->triggerPairs, involves);
}

void PhysicsManager::RemoveTriggerPairsOfRigidbody(const Rigidbody& body)
{
    auto involves = [&body](const TriggerPair& pair) { return TriggerPairInvolvesBody(pair, body); };
    MarkInvolvedTriggerPairsRemoved(m_Reports->triggerStayPairs, involves);
    MarkInvolvedTriggerPairsRemoved(m_Reports->triggerPairs, involves);
}

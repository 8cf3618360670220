// Contact and trigger reports, found by comparing the touching shape pairs
// of one step with those of the step before. A contact pair touches when a
// point lies within the two shapes' contact offsets; a trigger pair when a
// point's signed distance is not above zero. Reports wait for the fetch.
#include <type_traits>
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{
namespace
{
// The limit is inclusive. With contact offsets of 0.02 and 0.03, a contact point 0.04 away counts
// although the surfaces have not met, while a trigger pair needs a distance of zero or below.
bool PointTouches(const PairEntry& pair, float distance)
{
    const float limit = pair.trigger ? 0.0f : pair.shape0->contactOffset + pair.shape1->contactOffset;
    return distance <= limit;
}

bool BothAsleep(const PairEntry& pair)
{
    const ActorImpl& a = *pair.shape0->actor;
    const ActorImpl& b = *pair.shape1->actor;
    const bool aRests = !a.dynamic || a.body->getActivationState() == ISLAND_SLEEPING;
    const bool bRests = !b.dynamic || b.body->getActivationState() == ISLAND_SLEEPING;
    return aRests && bRests;
}

// A point as seen from the pair: on the second shape, normal from the
// second shape towards the first.
ContactPairPoint ConvertPoint(const btManifoldPoint& point, bool firstIsA)
{
    ContactPairPoint converted;
    // Bullet's normal points from its body B towards A. When the pair's first shape is B, the
    // normal is turned round and the position is taken on A, because A is then the second shape.
    const btVector3 normal = firstIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    converted.position = FromBullet(firstIsA ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
    converted.normal = FromBullet(normal);
    converted.separation = point.getDistance();
    converted.impulse = FromBullet(normal * point.getAppliedImpulse());
    return converted;
}

// The waiting reports, copied out for delivery: a callback may add reports
// (a removed shape's lost touches), which wait for the next fetch. The
// waiting list keeps its storage, so a step's reports do not grow it anew.
// The records are plain data: copied once, with no fill before the copy.
template <typename T>
void TakeForDelivery(btAlignedObjectArray<T>& waiting, btAlignedObjectArray<T>& taken)
{
    static_assert(std::is_trivially_copyable<T>::value, "reports are copied as plain data");
    const int count = waiting.size();
    taken.resizeNoInitialize(count);
    for (int i = 0; i < count; ++i)
        taken[i] = waiting[i];
    waiting.resize(0);
}

// Visits every point of a manifold with an awake body whose pair is allowed
// and within touching distance.
template <typename Visit>
void ForEachTouchingPoint(btDispatcher& dispatcher, Visit&& visit)
{
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive())
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            PairEntry* pair = static_cast<PairEntry*>(point.m_userPersistentData);
            if (pair != nullptr && pair->allowed && PointTouches(*pair, point.getDistance()))
                visit(*manifold, point, *pair);
        }
    }
}
}

void SceneImpl::CollectTouches()
{
    // A pair whose actors all rest keeps its touch state: nothing of it moved.
    for (int i = 0; i < pairs.size(); ++i)
    {
        // A resting pair starts from its old touch, since ForEachTouchingPoint passes over
        // manifolds with no active body. Any other pair must be found again by at least one point.
        // Without this, bodies falling asleep in contact would report a lost touch.
        pairs[i]->touchingNow = BothAsleep(*pairs[i]) && pairs[i]->touching;
        pairs[i]->pointCount = 0;
    }
    // Count, then place, the reported points of each pair.
    ForEachTouchingPoint(*dispatcher, [](const btPersistentManifold&, const btManifoldPoint&, PairEntry& pair) {
        pair.touchingNow = true;
        ++pair.pointCount;
    });

    // Points of earlier steps that wait for the fetch stay in front, so the indices held by
    // waiting contacts remain valid.
    const int pointBase = pendingPoints.size();
    int nextPoint = pointBase;
    for (int i = 0; i < pairs.size(); ++i)
    {
        PairEntry& pair = *pairs[i];
        // The running total gives each pair the start of its own block. With pointBase 0 and pairs
        // of 2, 1 and 3 points, the second not asking for points, the blocks start at 0, 2 and 2,
        // and nextPoint ends at 5.
        pair.firstPoint = static_cast<uint32_t>(nextPoint);
        if (!pair.trigger && (pair.pairFlags & kPairContactPoints) != 0)
            nextPoint += static_cast<int>(pair.pointCount);
        // The count goes back to zero to serve as the write cursor of the next pass, which raises
        // it to the same number for pairs that ask for points.
        pair.pointCount = 0;
    }
    // Unfilled: the pass below writes every slot just counted.
    pendingPoints.resizeNoInitialize(nextPoint);
    ForEachTouchingPoint(*dispatcher, [this](const btPersistentManifold& manifold, const btManifoldPoint& point, PairEntry& pair) {
        // This must match the condition that reserved the slots above, or a pair would write into
        // its neighbour's block.
        if (pair.trigger || (pair.pairFlags & kPairContactPoints) == 0)
            return;
        const bool firstIsA = manifold.getBody0() == pair.shape0->CollisionObject();
        pendingPoints[static_cast<int>(pair.firstPoint + pair.pointCount++)] = ConvertPoint(point, firstIsA);
    });

    for (int i = 0; i < pairs.size(); ++i)
    {
        PairEntry& pair = *pairs[i];
        const bool was = pair.touching;
        const bool now = pair.touchingNow;
        pair.touching = now;
        if (pair.trigger)
        {
            uint32_t status = 0;
            if (now && !was)
                status = kPairTouchFound;
            else if (!now && was)
                status = kPairTouchLost;
            // Triggers have no persists event: an unchanged state gives status 0 and ends here, as
            // does a change the pair's flags do not ask for.
            if ((status & pair.pairFlags) == 0)
                continue;
            ShapeImpl* trigger = pair.shape0->IsTrigger() ? pair.shape0 : pair.shape1;
            ShapeImpl* other = trigger == pair.shape0 ? pair.shape1 : pair.shape0;
            pendingTriggers.push_back(TriggerPair{trigger, trigger->actor->api, other, other->actor->api, status, 0});
            continue;
        }
        uint32_t events = 0;
        if (now && !was)
            events |= kPairTouchFound;
        if (now && was && !BothAsleep(pair))
            events |= kPairTouchPersists;
        if (!now && was)
            events |= kPairTouchLost;
        events &= pair.pairFlags;
        if (events == 0)
            continue;
        const uint32_t points = (pair.pairFlags & kPairContactPoints) != 0 ? pair.pointCount : 0;
        pendingContacts.push_back(PendingContact{{pair.shape0->actor->api, pair.shape1->actor->api}, {pair.shape0, pair.shape1}, 0, 0,
            static_cast<uint16_t>(events), pair.firstPoint, points});
    }
    // Points of pairs that report nothing are not kept.
    int kept = pointBase;
    // Closes the gaps left by silent pairs. This step's contacts stand in pair order, so kept
    // never passes firstPoint and the forward copy reads each point before overwriting it. In the
    // example above, if the first pair reports nothing, the third pair's points 2 to 4 move to 0
    // to 2 and kept becomes 3.
    for (int i = 0; i < pendingContacts.size(); ++i)
    {
        PendingContact& contact = pendingContacts[i];
        // Contacts from earlier steps index points below pointBase and must not be moved. Those
        // without points, such as the ones RemoveShapePairs adds, have nothing to move.
        if (contact.firstPoint < static_cast<uint32_t>(pointBase) || contact.pointCount == 0)
            continue;
        // Points already in place (nothing dropped before them) stay.
        if (contact.firstPoint != static_cast<uint32_t>(kept))
            for (uint32_t p = 0; p < contact.pointCount; ++p)
                pendingPoints[kept + static_cast<int>(p)] = pendingPoints[static_cast<int>(contact.firstPoint + p)];
        contact.firstPoint = static_cast<uint32_t>(kept);
        kept += static_cast<int>(contact.pointCount);
    }
    pendingPoints.resize(kept);

    for (int i = 0; i < constraints.size(); ++i)
    {
        FixedConstraintImpl& constraint = *constraints[i];
        // Bullet disables a constraint when its load passes the breaking threshold. The broken
        // mark makes this a single report, as later steps still find the constraint disabled.
        if (!constraint.broken && !constraint.constraint->isEnabled())
        {
            constraint.broken = true;
            pendingBroken.push_back(&constraint);
        }
    }
}

void SceneImpl::RemoveShapePairs(ShapeImpl* shape, bool wakeOnLostTouch, bool shapeRemoved, bool actorRemoved)
{
    int kept = 0;
    for (int i = 0; i < pairs.size(); ++i)
    {
        PairEntry* pair = pairs[i];
        if (pair->shape0 != shape && pair->shape1 != shape)
        {
            pairs[kept++] = pair;
            continue;
        }
        const bool shapeIsFirst = pair->shape0 == shape;
        ShapeImpl* other = shapeIsFirst ? pair->shape1 : pair->shape0;
        if (pair->touching)
        {
            // Only a touching partner is woken: a body resting on the shape must not stay asleep
            // without its support.
            if (wakeOnLostTouch && other->actor->dynamic)
                other->actor->Wake();
            if ((pair->pairFlags & kPairTouchLost) != 0)
            {
                const uint16_t shapeFlag = shapeRemoved ? (shapeIsFirst ? kPairRemovedShape0 : kPairRemovedShape1) : 0;
                const uint16_t actorFlag = actorRemoved ? (shapeIsFirst ? kHeaderRemovedActor0 : kHeaderRemovedActor1) : 0;
                if (pair->trigger)
                {
                    ShapeImpl* trigger = pair->shape0->IsTrigger() ? pair->shape0 : pair->shape1;
                    ShapeImpl* partner = trigger == pair->shape0 ? pair->shape1 : pair->shape0;
                    const uint8_t removed = shapeRemoved ? (trigger == shape ? kTriggerRemovedTrigger : kTriggerRemovedOther) : 0;
                    pendingTriggers.push_back(TriggerPair{trigger, trigger->actor->api, partner, partner->actor->api, kPairTouchLost, removed});
                }
                else
                {
                    pendingContacts.push_back(PendingContact{{pair->shape0->actor->api, pair->shape1->actor->api}, {pair->shape0, pair->shape1},
                        shapeFlag, actorFlag, kPairTouchLost, 0, 0});
                }
            }
        }
        // The key is worked out from the pair itself, so the map entry has to go before the object
        // is deleted.
        pairMap.remove(KeyOfPair(*pair));
        DeleteObject(pair);
    }
    pairs.resize(kept);
}

void SceneImpl::RaiseEvents()
{
    // Wake and sleep changes of the step.
    btAlignedObjectArray<RigidActor*> woken, slept;
    for (int i = 0; i < dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *dynamicActors[i];
        // The state is compared with the last one recorded here, so a body that slept and woke
        // again in between gives no report. The mark is updated even without a callback, so one
        // set later hears nothing of old changes.
        const bool sleeping = actor.body->getActivationState() == ISLAND_SLEEPING;
        if (sleeping != actor.reportedSleeping)
            (sleeping ? slept : woken).push_back(actor.api);
        actor.reportedSleeping = sleeping;
    }

    btAlignedObjectArray<ConstraintInfo> broken;
    for (int i = 0; i < pendingBroken.size(); ++i)
        broken.push_back(ConstraintInfo{pendingBroken[i], pendingBroken[i]->externalReference});
    pendingBroken.clear();

    btAlignedObjectArray<PendingContact> contacts;
    // Contacts and points are taken together because firstPoint is an index into the points. The
    // indices then hold for the local copies, and the next step counts from zero again.
    TakeForDelivery(pendingContacts, contacts);
    btAlignedObjectArray<ContactPairPoint> points;
    TakeForDelivery(pendingPoints, points);
    btAlignedObjectArray<TriggerPair> triggers;
    TakeForDelivery(pendingTriggers, triggers);

    // Tested only after the queues are emptied, so a scene without a callback drops its reports
    // instead of piling them up.
    if (callback == nullptr)
        return;
    if (broken.size() > 0)
        callback->onConstraintBreak(&broken[0], static_cast<uint32_t>(broken.size()));
    if (woken.size() > 0)
        callback->onWake(&woken[0], static_cast<uint32_t>(woken.size()));
    if (slept.size() > 0)
        callback->onSleep(&slept[0], static_cast<uint32_t>(slept.size()));
    for (int i = 0; i < contacts.size(); ++i)
    {
        const PendingContact& contact = contacts[i];
        const ContactPairHeader header{{contact.actors[0], contact.actors[1]}, contact.headerFlags};
        ContactPair pair;
        pair.shapes[0] = contact.shapes[0];
        pair.shapes[1] = contact.shapes[1];
        pair.flags = contact.flags;
        pair.events = contact.events;
        pair.contactCount = static_cast<uint16_t>(contact.pointCount);
        // Leads into the local array, which is gone when RaiseEvents returns. A callback that
        // needs the points later must copy them, for instance with extractContacts.
        pair.points = contact.pointCount > 0 ? &points[static_cast<int>(contact.firstPoint)] : nullptr;
        callback->onContact(header, &pair, 1);
    }
    if (triggers.size() > 0)
        callback->onTrigger(&triggers[0], static_cast<uint32_t>(triggers.size()));
}

uint32_t ContactPair::extractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const
{
    // With 4 contacts and room for 3, the first 3 are copied and 3 is returned. With no contacts,
    // points may be null and is not read.
    const uint32_t count = contactCount < bufferSize ? contactCount : bufferSize;
    for (uint32_t i = 0; i < count; ++i)
        buffer[i] = points[i];
    return count;
}

}

// Which shape pairs may touch: the fixed pair rules, then the scene's filter
// shader, whose answer is kept per shape pair until either shape's
// simulation filter data is written. Bullet asks at three places: the
// broadphase (per collision object), its near callback (two shapes with
// their own objects) and the compound callbacks (two child shapes, reached
// through each child's user pointer).
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{
namespace
{
const uint32_t kShapeCollides = kShapeSimulation | kShapeTrigger;

struct ObjectPairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const btCollisionObject* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const btCollisionObject* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const ActorImpl* actor0 = ActorOfObject(object0);
        const ActorImpl* actor1 = ActorOfObject(object1);
        if (actor0 == actor1 || (!actor0->dynamic && !actor1->dynamic))
            return false;
        const ShapeImpl* shape0 = ShapeOfObject(object0);
        const ShapeImpl* shape1 = ShapeOfObject(object1);
        if ((shape0 != nullptr && (shape0->flags & kShapeCollides) == 0) || (shape1 != nullptr && (shape1->flags & kShapeCollides) == 0))
            return false;
        return shape0 == nullptr || shape1 == nullptr || !shape0->IsTrigger() || !shape1->IsTrigger();
    }
};

bool AllowShapePair(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    ShapeImpl* a = ShapeOf(shape0);
    ShapeImpl* b = ShapeOf(shape1);
    return a == nullptr || b == nullptr || a->actor->scene->AllowPair(a, b);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    ShapeImpl* a = ShapeOfObject(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    ShapeImpl* b = ShapeOfObject(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (a != nullptr && b != nullptr && !a->actor->scene->AllowPair(a, b))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The shape of a wrapper: a mesh's triangles are wrapped inside the
// wrapper of the shape they belong to.
const ShapeImpl* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (const ShapeImpl* shape = ShapeOf(wrapper->getCollisionShape()))
            return shape;
    return nullptr;
}

// Each new contact point learns its shape pair from the shapes Bullet
// hands over, never from the point's part or index numbers.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int, const btCollisionObjectWrapper* wrapper1, int, int)
{
    const ShapeImpl* a = ShapeOfWrapper(wrapper0);
    const ShapeImpl* b = ShapeOfWrapper(wrapper1);
    point.m_userPersistentData = a != nullptr && b != nullptr ? a->actor->scene->FindPair(a, b) : nullptr;
    return true;
}

uint32_t FilterAttributes(const ShapeImpl& shape)
{
    uint32_t attributes = shape.actor->dynamic ? kFilterObjectDynamic : kFilterObjectStatic;
    if (shape.actor->IsKinematic())
        attributes |= kFilterObjectKinematic;
    if (shape.IsTrigger())
        attributes |= kFilterObjectTrigger;
    return attributes;
}

PairKey KeyOf(const ShapeImpl* a, const ShapeImpl* b)
{
    return a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
}
}

void InstallContactCallbacks()
{
    gCompoundChildShapePairCallback = AllowShapePair;
    gCompoundCompoundChildShapePairCallback = AllowShapePair;
    gContactAddedCallback = ContactAdded;
}

btOverlapFilterCallback* CreatePairFilter()
{
    return new (btAlignedAlloc(sizeof(ObjectPairFilter), 16)) ObjectPairFilter();
}

void DestroyPairFilter(btOverlapFilterCallback* filter)
{
    if (filter == nullptr)
        return;
    filter->~btOverlapFilterCallback();
    btAlignedFree(filter);
}

btNearCallback GetNearCallback()
{
    return NearCallback;
}

PairEntry* SceneImpl::FindPair(const ShapeImpl* a, const ShapeImpl* b) const
{
    PairEntry* const* entry = pairMap.find(KeyOf(a, b));
    return entry != nullptr ? *entry : nullptr;
}

PairEntry* SceneImpl::FindOrAddPair(ShapeImpl* a, ShapeImpl* b)
{
    if (PairEntry* entry = FindPair(a, b))
        return entry;
    PairEntry* entry = NewObject<PairEntry>("PairEntry");
    if (entry == nullptr)
        return nullptr;
    entry->shape0 = a->id < b->id ? a : b;
    entry->shape1 = a->id < b->id ? b : a;
    pairMap.insert(KeyOf(a, b), entry);
    pairs.push_back(entry);
    return entry;
}

bool SceneImpl::AllowPair(ShapeImpl* a, ShapeImpl* b)
{
    if (a->actor == b->actor || (a->flags & kShapeCollides) == 0 || (b->flags & kShapeCollides) == 0)
        return false;
    const bool trigger = a->IsTrigger() || b->IsTrigger();
    const ActorImpl& actorA = *a->actor;
    const ActorImpl& actorB = *b->actor;
    if (trigger)
    {
        // A trigger pair needs a non-static actor; two triggers never pair.
        if ((a->IsTrigger() && b->IsTrigger()) || (!actorA.dynamic && !actorB.dynamic))
            return false;
    }
    else if (!(actorA.dynamic && !actorA.IsKinematic()) && !(actorB.dynamic && !actorB.IsKinematic()))
    {
        // Static and kinematic bodies do not touch one another.
        return false;
    }
    PairEntry* entry = FindOrAddPair(a, b);
    if (entry == nullptr)
        return false;
    if (entry->decided && entry->version0 == entry->shape0->filterVersion && entry->version1 == entry->shape1->filterVersion
        && entry->trigger == trigger)
        return entry->allowed;

    const ShapeImpl& first = *entry->shape0;
    const ShapeImpl& second = *entry->shape1;
    uint32_t pairFlags = trigger ? (kPairTouchFound | kPairTouchLost | kPairDiscrete) : (kPairSolveContact | kPairDiscrete);
    uint32_t result = kFilterDefault;
    if (shader != nullptr)
        result = shader(FilterAttributes(first), first.simulationData, FilterAttributes(second), second.simulationData, pairFlags,
            shaderData.size() > 0 ? &shaderData[0] : nullptr, static_cast<uint32_t>(shaderData.size()));
    entry->decided = true;
    entry->version0 = first.filterVersion;
    entry->version1 = second.filterVersion;
    entry->trigger = trigger;
    entry->allowed = (result & (kFilterKill | kFilterSuppress)) == 0;
    // A pair suppressed while it touches still reports its loss with the
    // flags it had.
    if (entry->allowed)
        entry->pairFlags = pairFlags;
    return entry->allowed;
}

void SceneImpl::PurgeObjectPairs(btCollisionObject* object)
{
    if (object != nullptr && object->getBroadphaseHandle() != nullptr)
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher);
}

// The broadphase keeps an object's volume while its new bounds fit inside
// it, and with the volume every pair the old bounds made: a body whose
// collider shrank would pay a narrowphase test a step for each of those
// pairs for as long as it rests. The pairs whose bounds still overlap stay
// where they are in the cache.
void SceneImpl::RefitObjectBounds(btCollisionObject* object)
{
    btBroadphaseProxy* proxy = object != nullptr ? object->getBroadphaseHandle() : nullptr;
    if (proxy == nullptr)
        return;
    world->updateSingleAabb(object);
    btOverlappingPairCache& cache = *broadphase->getOverlappingPairCache();
    btBroadphasePairArray& cachedPairs = cache.getOverlappingPairArray();
    // Walked from the end: a removal moves the last pair, already seen, into the freed slot.
    for (int i = cachedPairs.size() - 1; i >= 0; --i)
    {
        btBroadphaseProxy* proxy0 = cachedPairs[i].m_pProxy0;
        btBroadphaseProxy* proxy1 = cachedPairs[i].m_pProxy1;
        if ((proxy0 == proxy || proxy1 == proxy) && !TestAabbAgainstAabb2(proxy0->m_aabbMin, proxy0->m_aabbMax, proxy1->m_aabbMin, proxy1->m_aabbMax))
            cache.removeOverlappingPair(proxy0, proxy1, dispatcher);
    }
    broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher);
}

}

#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

BaseBehaviourManager::~BaseBehaviourManager() {}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    // try_emplace builds the bucket in place: list heads cannot move.
    Bucket& bucket = m_Buckets.try_emplace(executionOrder).first->second;
    node.RemoveFromList();
    bucket.pending.push_front(node);
    // Without the room a pass merely records fewer visits.
    if (++bucket.expectedVisits > bucket.lastVisits.size())
        bucket.lastVisits.resize_initialized(std::max(bucket.expectedVisits, 2 * bucket.lastVisits.size()), Visit{}, true);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Buckets)
    {
        Bucket& bucket = entry.second;
        while (BehaviourListNode* oldest = bucket.pending.back())
            bucket.active.push_front(*oldest);
    }
}

namespace
{
// Far enough ahead to cover a fetch from the shared cache or memory.
constexpr size_t kFetchAhead = 32;
}

template<class Call>
void BaseBehaviourManager::RunPass(Call call)
{
    IntegrateLists();
    // Buckets created by the calls are visited when their key comes later,
    // but their active lists are empty until the next pass integrates them.
    for (auto& entry : m_Buckets)
    {
        // The walk moves the active list to a head on the stack and puts each
        // node back just before its call: what the calls remove is skipped,
        // what they add lands in the pending list.
        Bucket& bucket = entry.second;
        const size_t expectedBefore = bucket.expectedVisits;
        size_t visits = 0;
        BehaviourList::RemovalSafeIterator it(bucket.active);
        while (it.Next())
        {
            // The calls may add behaviours and so move the record: it is
            // reached through the bucket each time.
            Visit* record = bucket.lastVisits.data();
            const size_t recorded = bucket.lastVisits.size();
            Behaviour* behaviour = it->GetOwner();
            if (__builtin_expect(visits < recorded, 1))
            {
                if (visits + kFetchAhead < recorded)
                {
                    // The walk relinks every node: fetched to be written.
                    __builtin_prefetch(record[visits + kFetchAhead].node, 1);
                    __builtin_prefetch(record[visits + kFetchAhead].behaviour);
                }
                record[visits] = Visit{ &*it, behaviour };
            }
            ++visits;
            call(*behaviour);
        }
        // Those added during the pass visit the next one too.
        const size_t added = bucket.expectedVisits > expectedBefore ? bucket.expectedVisits - expectedBefore : 0;
        bucket.expectedVisits = visits + added;
    }
}

void BehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    RunPass([](Behaviour& behaviour) { behaviour.Update(); });
}

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

template<class Manager>
void DestroyManager(Manager*& manager)
{
    DeleteWithLabel(manager, kMemManager);
    manager = nullptr;
}
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    s_BehaviourManager = NewWithLabel<BehaviourManager>(kMemManager);
    s_FixedBehaviourManager = NewWithLabel<FixedBehaviourManager>(kMemManager);
    s_LateBehaviourManager = NewWithLabel<LateBehaviourManager>(kMemManager);
    s_UpdateManager = NewWithLabel<UpdateManager>(kMemManager);
}

void DestroyBehaviourManagers()
{
    DestroyManager(s_BehaviourManager);
    DestroyManager(s_FixedBehaviourManager);
    DestroyManager(s_LateBehaviourManager);
    DestroyManager(s_UpdateManager);
}

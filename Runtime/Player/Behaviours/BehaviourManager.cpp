#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

BaseBehaviourManager::~BaseBehaviourManager() {}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    // try_emplace builds the bucket in place: list heads cannot move.
    Bucket& bucket = m_Buckets.try_emplace(executionOrder).first->second;
    node.RemoveFromList();
    bucket.pending.push_front(node);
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
        BehaviourList::RemovalSafeIterator it(entry.second.active);
        while (it.Next())
            call(*it->GetOwner());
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

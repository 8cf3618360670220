#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

namespace
{
// Far enough ahead to cover a fetch from the shared cache or memory.
constexpr size_t kFetchAhead = 32;

// What a visit not yet made names. Fetching from a null address costs a
// failed address translation every time on some processors (the cost of
// several visits); this line is always mapped and soon cached.
alignas(64) const char kNoVisit[64] = {};
}

BaseBehaviourManager::~BaseBehaviourManager() {}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    // try_emplace builds the bucket in place: list heads cannot move.
    Bucket& bucket = m_Buckets.try_emplace(executionOrder).first->second;
    node.RemoveFromList();
    bucket.pending.push_front(node);
    // Without the room a pass merely records fewer visits. The record ends
    // in kFetchAhead empty visits, so that a pass that records a visit can
    // always read the one that far ahead.
    if (++bucket.expectedVisits + kFetchAhead > bucket.lastVisits.size())
        bucket.lastVisits.resize_initialized(std::max(bucket.expectedVisits + kFetchAhead, 2 * bucket.lastVisits.size()), Visit{ kNoVisit, kNoVisit, kNoVisit }, true);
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

BehaviourWalk* BehaviourListNode::s_Walks = nullptr;

void BehaviourListNode::MoveWalksPast()
{
    for (BehaviourWalk* walk = s_Walks; walk != nullptr; walk = walk->outer)
        if (walk->next == this)
            walk->next = NextInWalk();
}

namespace
{
// A pass over one list, known to the nodes while it lasts: it starts at the
// oldest node and ends at a marker put in front of the newest, so that what
// joins the list meanwhile waits for the next pass.
class ListWalk
{
public:
    explicit ListWalk(BehaviourList& list)
    {
        list.push_front(m_End);
        m_Walk = BehaviourWalk{ list.back(), BehaviourListNode::s_Walks };
        BehaviourListNode::s_Walks = &m_Walk;
    }
    // Also when a call unwinds through the pass: the list keeps its order.
    ~ListWalk() { BehaviourListNode::s_Walks = m_Walk.outer; }

    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;

    // The first node to visit; End() when there is none.
    BehaviourListNode* First() { return m_Walk.next; }
    // What the walk reaches after the last node to visit. Compared with
    // directly, so that the end is one test a visit.
    const BehaviourListNode* End() const { return &m_End; }

    // Moves the walk past node, about to be visited; returns the node after it.
    BehaviourListNode* Pass(BehaviourListNode& node)
    {
        m_Walk.next = node.NextInWalk();
        return m_Walk.next;
    }

    // The node to visit after the calls, given what Pass returned before
    // them; End() at the end. Unless the calls moved the walk it is that
    // node, and the walk goes on from the register: the comparison is
    // predicted, so the next node's links are fetched without waiting for
    // the walk's stored position to be read back.
    BehaviourListNode* Resume(BehaviourListNode* after)
    {
        if (__builtin_expect(m_Walk.next == after, 1))
            asm("" : "+r"(after));
        else
            after = m_Walk.next;
        return after;
    }

private:
    // In front of the newest node; it leaves the list with the walk.
    BehaviourListNode m_End;
    BehaviourWalk m_Walk;
};
}

template<class Call>
void BaseBehaviourManager::RunPass(Call call)
{
    // Every frame runs every manager, most of them with nothing registered
    // ever: those return before the pass sets anything up.
    if (m_Buckets.empty())
        return;
    IntegrateLists();
    // Buckets created by the calls are visited when their key comes later,
    // but their active lists are empty until the next pass integrates them.
    for (auto& entry : m_Buckets)
    {
        // The walk leaves the list as it is: what the calls remove is
        // skipped, what they add lands in the pending list.
        Bucket& bucket = entry.second;
        const size_t expectedBefore = bucket.expectedVisits;
        size_t visits = 0;
        ListWalk walk(bucket.active);
        for (BehaviourListNode* node = walk.First(); node != walk.End();)
        {
            BehaviourListNode* const after = walk.Pass(*node);
            Behaviour* behaviour = node->GetOwner();
            // Null: the end marker of a pass this one runs inside.
            if (__builtin_expect(behaviour != nullptr, 1))
            {
                // The calls may add behaviours and so move the record: it is
                // reached through the bucket each time.
                Visit* record = bucket.lastVisits.data();
                if (__builtin_expect(visits + kFetchAhead < bucket.lastVisits.size(), 1))
                {
                    const Visit& ahead = record[visits + kFetchAhead];
                    __builtin_prefetch(ahead.node);
                    __builtin_prefetch(ahead.behaviour);
                    // Behaviours are 16-byte aligned, so the fields a call
                    // reads past the header often start the next line.
                    __builtin_prefetch(static_cast<const char*>(ahead.behaviour) + 63);
                    __builtin_prefetch(ahead.scriptObject);
                    // The strong handle's kept object, read from the header
                    // the call reads anyway.
                    const void* scriptObject = behaviour->GetScriptingObjectHandle().object;
                    record[visits] = Visit{ node, behaviour, scriptObject != nullptr ? scriptObject : behaviour };
                }
                ++visits;
                call(*behaviour);
            }
            node = walk.Resume(after);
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

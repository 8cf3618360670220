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
    ++bucket.expectedVisits;
    if (bucket.walks == 0)
        MakeRoomForVisits(bucket);
}

void BaseBehaviourManager::MakeRoomForVisits(Bucket& bucket)
{
    // Without the room a pass merely records fewer visits. The record ends
    // in kFetchAhead empty visits, so that a pass that records a visit can
    // always read the one that far ahead.
    if (bucket.expectedVisits + kFetchAhead > bucket.lastVisits.size())
        bucket.lastVisits.resize_initialized(std::max(bucket.expectedVisits + kFetchAhead, 2 * bucket.lastVisits.size()), Visit{ kNoVisit, kNoVisit }, true);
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
// joins the list meanwhile waits for the next pass. It counts itself in the
// list's walks while it lasts.
class ListWalk
{
public:
    ListWalk(BehaviourList& list, uint32_t& walks) : m_Walks(walks)
    {
        ++m_Walks;
        list.push_front(m_End);
        m_Walk = BehaviourWalk{ list.back(), BehaviourListNode::s_Walks };
        BehaviourListNode::s_Walks = &m_Walk;
    }
    // Also when a call unwinds through the pass: the list keeps its order.
    ~ListWalk()
    {
        BehaviourListNode::s_Walks = m_Walk.outer;
        --m_Walks;
    }

    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;

    // The first node to visit; End() when there is none.
    BehaviourListNode* First() { return m_Walk.next; }
    // What the walk reaches after the last node to visit.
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
    uint32_t& m_Walks;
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
        ListWalk walk(bucket.active, bucket.walks);
        // The record stays put while the walk counts in the bucket's walks.
        // A visit is recorded while the one kFetchAhead further on is in it.
        Visit* const record = bucket.lastVisits.data();
        Visit* const recordEnd = record + (bucket.lastVisits.size() > kFetchAhead ? bucket.lastVisits.size() - kFetchAhead : 0);
        Visit* recorded = record;
        size_t unrecorded = 0;
        for (BehaviourListNode* node = walk.First();;)
        {
            Behaviour* behaviour = node->GetOwner();
            // Only end markers have no owner: one test a visit finds both
            // this walk's end and that of a pass this one runs inside.
            if (__builtin_expect(behaviour == nullptr, 0))
            {
                if (node == walk.End())
                    break;
                node = walk.Pass(*node);
                continue;
            }
            BehaviourListNode* const after = walk.Pass(*node);
            if (__builtin_expect(recorded < recordEnd, 1))
            {
                const Visit& ahead = recorded[kFetchAhead];
                __builtin_prefetch(ahead.node);
                __builtin_prefetch(ahead.behaviour);
                // Behaviours are 16-byte aligned, so the fields a call
                // reads past the header often start the next line.
                __builtin_prefetch(static_cast<const char*>(ahead.behaviour) + 63);
                *recorded++ = Visit{ node, behaviour };
            }
            else
                ++unrecorded;
            call(*behaviour);
            node = walk.Resume(after);
        }
        const size_t visits = static_cast<size_t>(recorded - record) + unrecorded;
        // Those added during the pass visit the next one too.
        const size_t added = bucket.expectedVisits > expectedBefore ? bucket.expectedVisits - expectedBefore : 0;
        bucket.expectedVisits = visits + added;
        // Room for those the calls added, once no other walk holds the
        // record.
        if (bucket.walks == 1)
            MakeRoomForVisits(bucket);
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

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
    if (bucket.expectedVisits + kFetchAhead <= bucket.lastVisits.size())
        return;
    // Addresses to fetch only.
    char* const nothing = const_cast<char*>(kNoVisit);
    const Visit noVisit{ reinterpret_cast<BehaviourListNode*>(nothing), reinterpret_cast<Behaviour*>(nothing) };
    bucket.lastVisits.resize_initialized(std::max(bucket.expectedVisits + kFetchAhead, 2 * bucket.lastVisits.size()), noVisit, true);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Buckets)
    {
        // Pending lists are never walked, so leaving one needs no count.
        Bucket& bucket = entry.second;
        while (!bucket.pending.empty())
            bucket.active.TakeOldestOf(bucket.pending);
    }
}

BehaviourWalk* BehaviourListNode::s_Walks = nullptr;
uint64_t BehaviourListNode::s_Removals = 0;

void BehaviourListNode::MoveWalksPast()
{
    for (BehaviourWalk* walk = s_Walks; walk != nullptr; walk = walk->outer)
    {
        if (walk->nextInCopy != nullptr)
        {
            walk->next = *walk->nextInCopy;
            walk->nextInCopy = nullptr;
        }
        if (walk->next == this)
            walk->next = NextInWalk();
    }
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
        m_Walk = BehaviourWalk{ list.back(), BehaviourListNode::s_Walks, nullptr };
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

    // The node to visit next; End() when there is none.
    BehaviourListNode* Next() { return m_Walk.next; }
    // Moves the walk on to the node at *slot, known to follow the one about
    // to be visited.
    void SetNextInCopy(BehaviourListNode* const* slot) { m_Walk.nextInCopy = slot; }
    // Whether the walk still reads its position at slot, as the last
    // SetNextInCopy left it; false once a node has left a list since then.
    bool FollowsCopy(BehaviourListNode* const* slot) const { return m_Walk.nextInCopy == slot; }
    // Ends the walk's reading of the copy: it goes on from the node there.
    void LeaveCopy()
    {
        if (m_Walk.nextInCopy != nullptr)
            m_Walk.next = *m_Walk.nextInCopy;
        m_Walk.nextInCopy = nullptr;
    }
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
        const uint64_t removalsBefore = BehaviourListNode::s_Removals;
        // Fast path: while no node leaves a list, the list starts with the
        // visits known from the last pass, so the walk takes the next node
        // and its behaviour from the record instead of waiting on each
        // node's links. The walk reads its position from the record until
        // a node leaves a list: that removal sets the position from there
        // (MoveWalksPast), and the loop, seeing it after the call that made
        // it, hands the rest to the general walk below.
        // That holds as every node leaves an active list through the counted
        // BehaviourListNode::RemoveFromList (the list types offer no other
        // unlink). The last known visit is left to the general walk, which
        // goes on to the end.
        if (bucket.knownRemovals == removalsBefore && bucket.knownVisits > 1)
        {
            const Visit* const lastKnown = record + bucket.knownVisits - 1;
            do
            {
                walk.SetNextInCopy(&recorded[1].node);
                // As the general walk does, less the node: it is not read.
                const Behaviour* const ahead = recorded[kFetchAhead].behaviour;
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 63);
                call(*recorded->behaviour);
                ++recorded;
            } while (recorded != lastKnown && walk.FollowsCopy(&recorded->node));
            walk.LeaveCopy();
        }
        for (BehaviourListNode* node = walk.Next();;)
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
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.behaviour) + 63);
                *recorded++ = Visit{ node, behaviour };
            }
            else
                ++unrecorded;
            call(*behaviour);
            node = walk.Resume(after);
        }
        const size_t visits = static_cast<size_t>(recorded - record) + unrecorded;
        // What the walk recorded is how the list starts, as long as no node
        // has left a list since it began.
        bucket.knownVisits = static_cast<size_t>(recorded - record);
        bucket.knownRemovals = removalsBefore;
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

#pragma once
// The update managers: registered behaviours in buckets ordered by execution
// order, each called once per pass. A pass tolerates behaviours being added,
// removed, disabled or destroyed by the calls it makes: one added during the
// pass waits for the next pass, one removed before its turn is not called.
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Player/Behaviours/BehaviourListNode.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    // Frees every bucket; nodes still linked are left unlinked.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // One pass over every registered behaviour.
    virtual void Update() = 0;

    // Takes the node out of any list and appends it to the pending list of
    // the bucket of executionOrder: it runs from the next pass on. Removal is
    // the behaviour's own: it unlinks its node.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Appends each bucket's pending nodes, in order, to its active list.
    void IntegrateLists();

protected:
    // Integrates, then walks the buckets in ascending order, calling
    // call(behaviour) for each active node.
    template<class Call>
    void RunPass(Call call);

private:
    // Where a pass went: a node and its behaviour, the addresses a pass
    // fetches ahead. The script object a behaviour holds is not among them:
    // fetching it too cost every visit more than it saved the calls that
    // read it.
    struct Visit
    {
        BehaviourListNode* node;
        Behaviour* behaviour;
    };

    struct Bucket
    {
        BehaviourList active;
        BehaviourList pending;
        // The last pass's visits in order, then empty or older ones. Each node
        // names only the next, so a walk over behaviours spread through
        // memory would wait on one fetch after another; a pass fetches the
        // ones the last pass met a few places further on instead. Past the
        // known ones below they are hints only, never read through: they may
        // name behaviours removed or destroyed since.
        dynamic_array<Visit> lastVisits{ kMemManager };
        // The record's first knownVisits are the active list's first nodes,
        // in order, while no node has left any list since knownRemovals
        // (BehaviourListNode::s_Removals): nodes join only at the list's
        // newest end, so the list still starts with them.
        size_t knownVisits = 0;
        uint64_t knownRemovals = 0;
        // At most how many the next pass visits: the last pass's count and
        // the behaviours added since. The record is grown when they are
        // added, so that a pass whose calls add none never allocates.
        size_t expectedVisits = 0;
        // The passes walking this bucket. While there are any the record
        // stays where it is, so that they hold its address in a register
        // across the calls: those added meanwhile grow it at the end of the
        // outermost pass.
        uint32_t walks = 0;
    };
    // Map nodes never move, so list heads keep their addresses and a pass
    // survives buckets created by the calls it makes.
    typedef std::map<int32_t, Bucket, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Bucket>, kMemManager> > Buckets;

    // Grows the bucket's record to hold its expected visits.
    static void MakeRoomForVisits(Bucket& bucket);

    Buckets m_Buckets;
};

// Calls Behaviour::Update; run by the behaviour-update step.
class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::FixedUpdate; run inside the fixed-step loop.
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::LateUpdate; run by the late-update step.
class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::Update; made and deleted with the others, but nothing
// registers with it and no step runs it.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The singletons; they exist from the Behaviour class's initialization to
// its cleanup.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// The Behaviour class hooks: create the four managers empty, and delete them.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();

/*
 * Walks the graph of which particle system emits into which, and prepares one emitter's records
 * for its direct children. The three recursive walks share a shape: the public function puts its
 * start on a SubEmitterPath, then each level enters a child, recurses and leaves, so a child
 * already on the path is skipped. Children come from a SubEmitterList built afresh at each level
 * in temporary memory. Within a frame update the marking has to run before the records are
 * prepared, because PrepareSubEmitterRecords tests the subEmitterFrame stamp that MarkFrom writes.
 */
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterTree.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleStreamChoice.h"

namespace
{
    // The systems from a walk's start down to where it is now.
    class SubEmitterPath
    {
    public:
        SubEmitterPath() : m_Systems(kMemTempAlloc) {}

        // False, with the error logged once a frame, when the system is on
        // the path already: following it would never end.
        bool Enter(const ParticleSystem& system)
        {
            if (std::find(m_Systems.begin(), m_Systems.end(), &system) != m_Systems.end())
            {
                ReportSubEmitterCycle(system);
                return false;
            }
            m_Systems.push_back(&system);
            return true;
        }
        // Pairs only with an Enter that returned true. A refused Enter pushed nothing, so leaving
        // after it would pop the parent and hide a later loop.
        void Leave() { m_Systems.pop_back(); }

    private:
        static void ReportSubEmitterCycle(const ParticleSystem& system)
        {
            // The walks take const systems, but the once-a-frame stamp lives on the system itself,
            // so several walks meeting the same loop in one frame share one report.
            ParticleSystem& reported = const_cast<ParticleSystem&>(system);
            const uint32_t frame = GetParticleSystemRegistry().GetFrameIndex();
            if (reported.cycleReportFrame == frame)
                return;
            reported.cycleReportFrame = frame;
            ErrorString(Format("The sub-emitters of particle system '%s' lead back to it; the loop is not followed.", system.GetName()).c_str(),
                system.GetInstanceID());
        }

        dynamic_array<const ParticleSystem*> m_Systems;
    };

    // Depth first over the frame's graph, each system walked once: an edge
    // back onto the path marks nothing, so a loop keeps the system it was
    // entered from as a root.
    void MarkFrom(ParticleSystem& system, SubEmitterPath& path, uint32_t frame)
    {
        if (system.walkedFrame == frame)
            return;
        // Stamped before the recursion. With A emitting into B and B back into A, a walk from A
        // marks B and refuses the edge to A; a later walk from B stops at the stamp, so A stays
        // unmarked as the root.
        system.walkedFrame = frame;
        const SubEmitterList subs(system);
        for (ParticleSystem* q : subs.systems)
        {
            if (!path.Enter(*q))
                continue;
            PlaybackState& state = q->GetState();
            state.isSubEmitter = true;
            state.emissionStopped = true;
            state.proceduralInvalid = true;
            q->subEmitterFrame = frame;
            // Listed, it plays for its emitters' spawns and is prepared with
            // the other listed systems.
            const GameObject* gameObject = q->GetGameObject();
            // A negative listIndex means the system is not in the active list yet. One without an
            // active game object is still marked above, but is neither played nor added.
            if (q->listIndex < 0 && gameObject != nullptr && gameObject->IsActive())
            {
                state.playState = kParticlesPlaying;
                GetParticleSystemRegistry().Add(*q);
            }
            MarkFrom(*q, path, frame);
            path.Leave();
        }
    }

    // The edge that closes a loop emits nothing this frame.
    void DropRecordsOf(ParticleSystem& emitter, const ParticleSystem& target)
    {
        ParticleSystemUpdateContext& context = emitter.GetUpdateContext();
        // Matching records are nulled in place, so the count and the positions of the other
        // records stay as they were.
        for (size_t k = 0; k < context.subEmitterRecordCount; ++k)
            if (context.subEmitterRecords[k].system == &target)
                context.subEmitterRecords[k].system = nullptr;
    }

    void CollectFrom(ParticleSystem& system, dynamic_array<SubEmitterTreeEntry>& order, int32_t depth, SubEmitterPath& path)
    {
        const SubEmitterList subs(system);
        for (ParticleSystem* q : subs.systems)
        {
            if (!path.Enter(*q))
            {
                DropRecordsOf(system, *q);
                continue;
            }
            // If the root emits into C and B, and B into C, then C is first placed at depth 1 and
            // again at depth 2. The depth 1 entry is nulled, not erased, so C runs after B and no
            // entry shifts. An earlier entry at the same or a greater depth stays.
            for (SubEmitterTreeEntry& earlier : order)
                if (earlier.system == q && earlier.depth < depth)
                    earlier.system = nullptr;
            // Pushed before the recursion, so an emitter precedes everything it emits into.
            order.push_back({ q, &system, depth });
            CollectFrom(*q, order, depth + 1, path);
            path.Leave();
        }
    }

    float ReachFrom(const ParticleSystem& system, float x, SubEmitterPath& path)
    {
        const SubEmitterList subs(system);
        float reach = 0.0f;
        for (const ParticleSystem* q : subs.systems)
        {
            if (!path.Enter(*q))
                continue;
            const float end = x + q->GetModules().initial.startLifetime.FindMinMax().second;
            // From x = 2, a child living up to 3 ends at 5, and its own child living up to 4 ends
            // at 9, so the reach is 9. A childless system returns 0, which is why end takes part
            // in the maximum itself.
            reach = std::max({ reach, end, ReachFrom(*q, end, path) });
            path.Leave();
        }
        return reach;
    }
}

SubEmitterList::SubEmitterList(const ParticleSystem& system)
    : systems(kMemTempAlloc)
    , properties(kMemTempAlloc)
{
    const SubModule& sub = system.GetModules().sub;
    const size_t capacity = sub.GetEnabled() ? sub.GetSubEmitterCount() : 0;
    // A disabled module, an empty one or a failed reservation leaves both arrays empty and the
    // three counts at 0, so callers loop over nothing.
    if (capacity == 0 || !systems.reserve(capacity) || !properties.reserve(capacity))
        return;
    // GetSubEmitters writes through raw pointers, so the arrays get their full size first and are
    // then cut to the n entries it returned.
    systems.resize_uninitialized(capacity);
    properties.resize_uninitialized(capacity);
    const size_t n = sub.GetSubEmitters(&system, systems.data(), properties.data(), births, collisions, deaths);
    systems.resize_uninitialized(n);
    properties.resize_uninitialized(n);
}

void MarkSubEmitters(ParticleSystem& system)
{
    SubEmitterPath path;
    // The start goes on the path too, so an edge leading back to it is refused like any other
    // loop.
    path.Enter(system);
    MarkFrom(system, path, GetParticleSystemRegistry().GetFrameIndex());
}

void CollectSubEmitterTree(ParticleSystem& system, dynamic_array<SubEmitterTreeEntry>& order, int32_t depth)
{
    SubEmitterPath path;
    path.Enter(system);
    CollectFrom(system, order, depth, path);
}

float SubEmitterLifetimeReach(const ParticleSystem& system, float x)
{
    SubEmitterPath path;
    path.Enter(system);
    return ReachFrom(system, x, path);
}

void PrepareSubEmitterRecords(ParticleSystem& system)
{
    const SubEmitterList subs(system);
    const size_t n = subs.systems.size();
    dynamic_array<ParticleSubEmitterChild> children(kMemTempAlloc);
    if (n == 0 || !children.reserve(n))
        return;
    // In the frame update, a sub-emitter the marking left alone starts a
    // loop that leads back to it: that edge is not followed.
    const ParticleSystemRegistry& registry = GetParticleSystemRegistry();
    // End positions of the births and collisions, then the total: 2 births, 1 collision and 3
    // deaths give 2, 3 and 6, so k = 2 falls in the collision group.
    const size_t ends[3] = { subs.births, subs.births + subs.collisions, n };
    size_t counts[3] = {};
    for (size_t k = 0; k < n; ++k)
    {
        ParticleSystem& q = *subs.systems[k];
        if (registry.InFrameUpdate() && q.subEmitterFrame != registry.GetFrameIndex())
            continue;
        // The wait comes first, since the job may still be using the transform and streams changed
        // next.
        SyncUpdateJob(q);
        q.UpdateEmitterTransform();
        ChooseParticleStreams(q);
        children.push_back({ &q, &q.GetSettings(), &q.GetState(), &q.GetModules(), subs.properties[k] });
        // Counted only after the skip, so the groups stay packed: if one of 2 births is skipped,
        // the collisions start at c + 1.
        ++counts[k < ends[0] ? 0 : k < ends[1] ? 1 : 2];
    }
    const ParticleSubEmitterChild* c = children.data();
    // The groups point into the local array, so they hold only for the duration of the call below.
    const ParticleSubEmitterChildren groups{ c, counts[0], c + counts[0], counts[1], c + counts[0] + counts[1], counts[2] };
    system.GetUpdateContext().PrepareSubEmitters(groups);
}

void RestartModules(ParticleSystem& system)
{
    system.ReseedModules(system.GetRandomSeed());
    const SubEmitterList subs(system);
    // One level only, each child from its own seed; deeper sub-emitters are not touched here.
    for (ParticleSystem* q : subs.systems)
        q->ReseedModules(q->GetRandomSeed());
}

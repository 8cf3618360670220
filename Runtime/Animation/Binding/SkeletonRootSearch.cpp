// The skeleton root search: every transform of a hierarchy scored by how
// many skeleton nodes are found below it by path hash (a path is the names
// from the candidate down, joined by "/"), or by how many of its children
// carry a listed name hash. The first best candidate in pre-order wins; the
// search stops once no remaining candidate could beat it.
#include <cstring>
#include "Runtime/Animation/Binding/AnimationSetBindings.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
void CollectPreOrder(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectPreOrder(*child, out);
}

uint32_t ChildPathState(uint32_t parentState, bool top, const Transform& child)
{
    uint32_t state = parentState;
    if (!top)
        state = CRCFeed(state, "/", 1);
    const char* name = child.GetName();
    return CRCFeed(state, name, strlen(name));
}

// Matches below skeleton node `node` placed at `transform`, whose path state
// is `state` (top: the empty path).
int32_t SkeletonScore(const motus::Skeleton& skeleton, int32_t node, const Transform& transform, uint32_t state, bool top)
{
    const motus::SkeletonNode* nodes = skeleton.m_Nodes.Get();
    const uint32_t* ids = skeleton.m_NodeIDs.Get();
    const int32_t children = transform.GetChildrenCount();
    int32_t score = 0;
    int32_t matched = 0;
    for (uint32_t k = uint32_t(node) + 1; k < skeleton.m_NodeCount && children > 0; ++k)
    {
        if (nodes[k].m_ParentIndex != node)
            continue;
        for (int32_t probe = 0; probe < children; ++probe)
        {
            const Transform* child = transform.GetChild((matched + probe) % children);
            if (child == nullptr)
                continue;
            const uint32_t childState = ChildPathState(state, top, *child);
            if (~childState != ids[k])
                continue;
            score += 1 + SkeletonScore(skeleton, int32_t(k), *child, childState, false);
            ++matched;
            break;
        }
    }
    return score;
}

int32_t NameListScore(const uint32_t* hashes, uint32_t count, const Transform& transform)
{
    int32_t score = 0;
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        const Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const char* name = child->GetName();
        const uint32_t hash = CRCDone(CRCFeed(CRCBegin(), name, strlen(name)));
        for (uint32_t e = 0; e < count; ++e)
            score += hashes[e] == hash ? 1 : 0;
    }
    return score;
}

template<class Score>
Transform* BestCandidate(Transform& root, Score&& score)
{
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    CollectPreOrder(root, candidates);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const int32_t s = score(*candidates[i]);
        if (s > bestScore)
        {
            bestScore = s;
            best = candidates[i];
        }
        if (bestScore >= int32_t(candidates.size() - i - 1))
            break;
    }
    return best;
}
}

Transform* FindSkeletonRoot(const motus::Skeleton& skeleton, Transform& root)
{
    if (skeleton.m_NodeCount == 0 || skeleton.m_Nodes.IsNull() || skeleton.m_NodeIDs.IsNull())
        return nullptr;
    return BestCandidate(root, [&](const Transform& t) { return SkeletonScore(skeleton, 0, t, CRCBegin(), true); });
}

Transform* FindSkeletonRoot(const uint32_t* nameHashes, uint32_t count, Transform& root)
{
    if (nameHashes == nullptr || count == 0)
        return nullptr;
    return BestCandidate(root, [&](const Transform& t) { return NameListScore(nameHashes, count, t); });
}

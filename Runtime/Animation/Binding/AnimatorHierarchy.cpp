/*
 * Flattens a transform and its descendants into a list, parents before children, and gives each
 * the id of its path and a matching avatar index. The walk hands a running CRC down the recursion,
 * so a path is extended by one name at a time and never rebuilt. Entries hold raw transform
 * pointers, so a list is good only while the hierarchy stays as it was walked.
 */
#include "Runtime/Animation/Binding/AnimatorHierarchy.h"

#include <cstring>
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
int32_t IndexOfID(const uint32_t* ids, uint32_t count, uint32_t id)
{
    for (uint32_t i = 0; i < count; ++i)
        if (ids[i] == id)
            return int32_t(i);
    return -1;
}

// The two id lists are independent, so the same path may have an index in one and -1 in the other.
int32_t AvatarIndex(const motus::AvatarConstant& avatar, bool useSkeletonIDs, uint32_t pathID)
{
    if (!useSkeletonIDs)
        return IndexOfID(avatar.m_SkeletonNameIDs.Get(), avatar.m_SkeletonNameIDCount, pathID);
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton != nullptr ? IndexOfID(skeleton->m_NodeIDs.Get(), skeleton->m_NodeCount, pathID) : -1;
}

// state is the running CRC of the transform's path; the animator's own
// transform has the initial state, and its children do not add a "/".
void WalkBelow(Transform& transform, uint32_t state, bool isRoot, const motus::AvatarConstant& avatar, bool useSkeletonIDs,
    dynamic_array<AnimatorHierarchyEntry>& entries)
{
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        const GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        // Skips the whole subtree, since no path can be formed through a child without a name.
        if (gameObject == nullptr)
            continue;
        const char* name = gameObject->GetName();
        uint32_t childState = isRoot ? state : CRCFeed(state, "/", 1);
        childState = CRCFeed(childState, name, std::strlen(name));
        // Only the finished copy is the id; childState stays open so that the children can extend
        // it. Hips feeds "Hips", then Spine feeds "/" and "Spine", which gives the CRC of
        // "Hips/Spine".
        const uint32_t pathID = CRCDone(childState);
        entries.push_back(AnimatorHierarchyEntry{ pathID, child, AvatarIndex(avatar, useSkeletonIDs, pathID) });
        WalkBelow(*child, childState, false, avatar, useSkeletonIDs, entries);
    }
}
}

void WalkHierarchy(Transform& root, const motus::AvatarConstant& avatar, bool useSkeletonIDs, dynamic_array<AnimatorHierarchyEntry>& entries)
{
    entries.clear();
    entries.push_back(AnimatorHierarchyEntry{ 0, &root, AvatarIndex(avatar, useSkeletonIDs, 0) });
    WalkBelow(root, CRCBegin(), true, avatar, useSkeletonIDs, entries);
}

// The result points into entries, so walking again or growing the array invalidates it.
const AnimatorHierarchyEntry* FindHierarchyEntry(const dynamic_array<AnimatorHierarchyEntry>& entries, uint32_t pathID)
{
    for (const AnimatorHierarchyEntry& entry : entries)
        if (entry.pathID == pathID)
            return &entry;
    return nullptr;
}

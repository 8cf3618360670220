#pragma once
// The transforms under an animator, depth first in child order, each with
// the id of its path from the animator (the CRC-32 of the names joined by
// "/", 0 for the animator's own transform) and the avatar skeleton node it
// stands for. Curves and skeleton nodes find their transforms by that id;
// of two siblings of one name the first in walk order is found.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Transform;
namespace motus
{
struct AvatarConstant;
}

struct AnimatorHierarchyEntry
{
    uint32_t pathID;
    Transform* transform;
    // -1 when the avatar has no such node.
    int32_t avatarIndex;
};

// With skeleton ids the avatar index is the first skeleton node of the id;
// otherwise the id's position in the avatar's skeleton name ids.
void WalkHierarchy(Transform& root, const motus::AvatarConstant& avatar, bool useSkeletonIDs, dynamic_array<AnimatorHierarchyEntry>& entries);

// The first entry of the path id, or null.
const AnimatorHierarchyEntry* FindHierarchyEntry(const dynamic_array<AnimatorHierarchyEntry>& entries, uint32_t pathID);

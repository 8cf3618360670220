#pragma once
// The transforms an animator with a transform hierarchy writes its avatar's
// skeleton pose to: one per avatar node that the human drives (its hips
// chain and every node the human maps), found by the node's path id under
// the animator; a generic avatar binds none. A bound transform that is
// destroyed leaves the bindings, and later writes skip its node.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"

class Transform;
namespace motus
{
struct AvatarConstant;
}

struct SkeletonBindings
{
    uint32_t nodeCount = 0;
    // Per avatar node; null where none is bound.
    Transform** transforms = nullptr;
    // 3 (position and rotation) when any node is bound, else 0.
    int32_t changeMask = 0;
    int32_t gameObjectInstanceID = 0;
    // The bound transforms' local position and rotation when bound.
    motus::SkeletonPose* defaultPose = nullptr;
};

// Null when the allocator fails.
SkeletonBindings* CreateSkeletonBindings(Transform& root, const motus::AvatarConstant& avatar, motus::memory::Allocator& allocator);
// Removes the destroy handlers, then frees; null is ignored.
void DestroySkeletonBindings(SkeletonBindings* bindings, motus::memory::Allocator& allocator);

// From firstNode on, each bound node's transform takes the pose's local
// position and rotation, without change notifications.
void WriteSkeletonPose(const SkeletonBindings& bindings, const motus::SkeletonPose& pose, int32_t firstNode);

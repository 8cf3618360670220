#pragma once
// The transforms an animator without a transform hierarchy keeps as real
// objects: its direct children, each standing for the avatar node of its
// name (or, for a skinned mesh, the node of the mesh's root bone). The
// evaluated skeleton pose is written to them; the deeper bones exist only
// in the avatar. A kept transform that is destroyed leaves the list, and
// later writes skip it. Main thread.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

class Transform;
namespace motus
{
struct AvatarConstant;
}

struct ExposedTransform
{
    // Null once destroyed.
    Transform* transform;
    // The avatar node of the transform's path, and the one it is written
    // from.
    int32_t pathAvatarIndex;
    int32_t avatarIndex;
};

struct ExposedTransforms
{
    ExposedTransform* entries = nullptr;
    uint32_t count = 0;
};

// Children of root that stand for no avatar node are left out. Null when
// the allocator fails.
ExposedTransforms* CreateExposedTransforms(Transform& root, const motus::AvatarConstant& avatar, motus::memory::Allocator& allocator);
// Removes the destroy handlers, then frees; null is ignored.
void DestroyExposedTransforms(ExposedTransforms* exposed, motus::memory::Allocator& allocator);

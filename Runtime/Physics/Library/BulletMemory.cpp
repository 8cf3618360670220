// Bullet's blocks go to the engine's "Physics" label. Bullet's hooks are
// process-wide and take no context: they are installed once, before the
// first Bullet object, and never removed, so a block always returns to the
// allocator it came from.
#include <mutex>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/BulletMemory.h"
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{
void* AllocateBulletBlock(size_t size, int alignment)
{
    size_t aligned = alignment > 16 ? static_cast<size_t>(alignment) : 16;
    return MallocWithLabel(size, aligned, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void FreeBulletBlock(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, kMemPhysics);
}

namespace
{
// Asks Bullet's compiled code (not an inline of its headers) for a box's
// bounds: a library built with another scalar or vector layout gives
// something else.
bool BulletLayoutMatches()
{
    btBoxShape box(btVector3(1.0f, 2.0f, 3.0f));
    btVector3 minimum, maximum;
    btTransform pose(btQuaternion(0, 0, 0, 1), btVector3(10.0f, 20.0f, 30.0f));
    box.getAabb(pose, minimum, maximum);
    const float tolerance = 1e-4f;
    return btFabs(minimum.x() - 9.0f) < tolerance && btFabs(minimum.y() - 18.0f) < tolerance && btFabs(minimum.z() - 27.0f) < tolerance
        && btFabs(maximum.x() - 11.0f) < tolerance && btFabs(maximum.y() - 22.0f) < tolerance && btFabs(maximum.z() - 33.0f) < tolerance;
}
}

bool PrepareBullet()
{
    static std::once_flag installed;
    static bool layoutMatches = false;
    std::call_once(installed, [] {
        btAlignedAllocSetCustomAligned(AllocateBulletBlock, FreeBulletBlock);
        InstallContactCallbacks();
        layoutMatches = BulletLayoutMatches();
    });
    return layoutMatches;
}

}

#pragma once
// The hooks every Bullet block goes through: allocated under "Physics",
// aligned to max(16, asked).
#include <cstddef>

namespace PhysicsLib
{
void* AllocateBulletBlock(size_t size, int alignment);
void FreeBulletBlock(void* pointer);
}

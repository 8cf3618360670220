#pragma once
// ParticleCollisionCache: the surfaces the collision module's world queries
// found, keyed by the cell a particle starts in (cells four times as tall
// as they are wide) and the main axis and sign of its travel, so that
// particles the frame's query budget leaves out still collide with what
// others met there. A newer surface in a key replaces the older one.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector3.h"

struct CachedParticleCollision
{
    Vector3f normal;
    Vector3f hitPoint;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};

class ParticleCollisionCache
{
public:
    // The key of a start position, a direction of travel and a cell size:
    // the hash of the three cell coordinates, exclusive-or the direction
    // class 0 .. 5 (+x, -x, +y, -y, +z, -z).
    static uint64_t Key(const Vector3f& start, const Vector3f& direction, float cellSize);

    void Insert(const Vector3f& start, const Vector3f& direction, const Vector3f& normal, const Vector3f& hitPoint, int32_t colliderInstanceID,
        int32_t bodyInstanceID, float cellSize);
    // False when nothing is stored for the start and the displacement.
    bool Find(const Vector3f& start, const Vector3f& displacement, Vector3f& normal, Vector3f& hitPoint, int32_t& colliderInstanceID,
        int32_t& bodyInstanceID, float cellSize) const;
    size_t Size() const { return m_Entries.size(); }

private:
    typedef std::pair<const uint64_t, CachedParticleCollision> Entry;
    std::unordered_map<uint64_t, CachedParticleCollision, std::hash<uint64_t>, std::equal_to<uint64_t>, stl_allocator<Entry, kMemParticles> > m_Entries;
};

/*
 * Files each surface under a hash of start cell and travel direction, and looks it up by the same
 * hash. Insert and Find both go through Key, so they meet only when called with the same cell
 * size. The start is not stored, so a hit may stem from anywhere in the cell.
 */
#include "Runtime/ParticleSystem/Modules/ParticleCollisionCache.h"

#include <cmath>
#include <limits>
#include "Runtime/Core/Hashing/CityHash.h"

namespace
{
    // Cells beyond the range of a 32-bit coordinate share the outermost
    // one, and an undefined position falls into cell 0.
    int32_t CellCoordinate(float position, float cellSize)
    {
        // Floor, not truncation, keeps the cells around zero apart: with size 1, 0.3 falls in cell
        // 0 and -0.3 in cell -1. The range tests come before the cast because casting NaN or an
        // out-of-range value to an integer is undefined.
        const double cell = std::floor(double(position) / double(cellSize));
        if (!(cell == cell))
            return 0;
        if (cell <= double(std::numeric_limits<int32_t>::min()))
            return std::numeric_limits<int32_t>::min();
        if (cell >= double(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        return int32_t(cell);
    }

    uint64_t DirectionClass(const Vector3f& d)
    {
        const float x = std::fabs(d.x), y = std::fabs(d.y), z = std::fabs(d.z);
        // Ties go to x, then y. (1, -2, 1) gives class 3, and a zero vector ends in class 1.
        if (x >= y && x >= z)
            return d.x > 0.0f ? 0 : 1;
        if (y >= z)
            return d.y > 0.0f ? 2 : 3;
        return d.z > 0.0f ? 4 : 5;
    }
}

uint64_t ParticleCollisionCache::Key(const Vector3f& start, const Vector3f& direction, float cellSize)
{
    const int32_t cell[3] = { CellCoordinate(start.x, cellSize), CellCoordinate(start.y, 4.0f * cellSize), CellCoordinate(start.z, cellSize) };
    return CityHash64(cell, sizeof(cell)) ^ DirectionClass(direction);
}

void ParticleCollisionCache::Insert(const Vector3f& start, const Vector3f& direction, const Vector3f& normal, const Vector3f& hitPoint,
    int32_t colliderInstanceID, int32_t bodyInstanceID, float cellSize)
{
    m_Entries[Key(start, direction, cellSize)] = CachedParticleCollision{ normal, hitPoint, colliderInstanceID, bodyInstanceID };
}

bool ParticleCollisionCache::Find(const Vector3f& start, const Vector3f& displacement, Vector3f& normal, Vector3f& hitPoint, int32_t& colliderInstanceID,
    int32_t& bodyInstanceID, float cellSize) const
{
    // On a miss the outputs keep whatever the caller had in them.
    const auto found = m_Entries.find(Key(start, displacement, cellSize));
    if (found == m_Entries.end())
        return false;
    normal = found->second.normal;
    hitPoint = found->second.hitPoint;
    colliderInstanceID = found->second.colliderInstanceID;
    bodyInstanceID = found->second.bodyInstanceID;
    return true;
}

// Collider boxes: construction, corners and the face-sharing merge.
#include "Scripts/Kits/TileMap/Colliders/ColliderBox.h"
#include <cmath>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TileMapKit
{
    using TarvoEngine::Vector3;

    // Builds boxes from two points or from a centre and a size, lists their corners and unites
    // boxes that touch. TryMerge brings the parts together: it walks GetCorner over both boxes,
    // compares with PointsCoincide, and widens its own box once enough corners agree. The epsilon
    // it uses is static, so setting it affects later merges of all boxes.
    ColliderBox::ColliderBox(Vector3 a, Vector3 b) : min(Vector3::Min(a, b)), max(Vector3::Max(a, b)) {}

    ColliderBox ColliderBox::FromCenterAndSize(Vector3 center, Vector3 size)
    {
        ColliderBox box;
        // Centre (1, 2, 3) and size (2, 4, 6) give min (0, 0, 0) and max (2, 4, 6).
        box.min = center - size * 0.5f;
        box.max = box.min + size;
        return box;
    }

    Vector3 ColliderBox::GetCorner(int32_t index) const
    {
        switch (index)
        {
            case 0: return Vector3(min.x, min.y, min.z);
            case 1: return Vector3(min.x, min.y, max.z);
            case 2: return Vector3(min.x, max.y, min.z);
            case 3: return Vector3(max.x, min.y, min.z);
            case 4: return Vector3(min.x, max.y, max.z);
            case 5: return Vector3(max.x, max.y, min.z);
            case 6: return Vector3(max.x, min.y, max.z);
            case 7: return Vector3(max.x, max.y, max.z);
            default: Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(KitTexts::kColliderCornerOutOfRange), String::NewFromUTF8("index")));
        }
    }

    bool ColliderBox::PointsCoincide(Vector3 a, Vector3 b, float epsilon)
    {
        // The comparison is strict: a difference equal to epsilon does not coincide, and with
        // epsilon 0 not even identical points do.
        return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
    }

    bool ColliderBox::TryMerge(const ColliderBox& other)
    {
        // The other box's corners once, not once per corner of this box.
        Vector3 corners[kCornerCount];
        for (int32_t theirs = 0; theirs < kCornerCount; ++theirs)
            corners[theirs] = other.GetCorner(theirs);
        int32_t shared = 0;
        for (int32_t mine = 0; mine < kCornerCount && shared < 4; ++mine)
        {
            const Vector3 corner = GetCorner(mine);
            for (int32_t theirs = 0; theirs < kCornerCount; ++theirs)
            {
                if (PointsCoincide(corner, corners[theirs], s_Epsilon))
                {
                    ++shared;
                    // Leaving here counts a corner of this box once, however many of the other's
                    // corners lie within epsilon of it.
                    break;
                }
            }
        }
        if (shared < 4)
            return false;
        // The union also covers a gap that the epsilon let pass.
        min = Vector3::Min(min, other.min);
        max = Vector3::Max(max, other.max);
        return true;
    }
}

// Bounds from bones.
#include "Runtime/Graphics/Mesh/Skinning/BoneBounds.h"
#include <limits>
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
bool IsEmptyBoneBox(const MinMaxAABB& box)
{
    const float infinity = std::numeric_limits<float>::infinity();
    return (box.m_Min.x == infinity && box.m_Min.y == infinity && box.m_Min.z == infinity)
        || (box.m_Max.x == -infinity && box.m_Max.y == -infinity && box.m_Max.z == -infinity);
}
}

bool UnionOfBoneBoxes(const Matrix4x4f* matrices, const dynamic_array<MinMaxAABB>& boxes, size_t count, MinMaxAABB& out)
{
    out = MinMaxAABB();
    if (boxes.size() < count)
        return false;
    for (size_t bone = 0; bone < count; ++bone)
    {
        if (IsEmptyBoneBox(boxes[bone]))
            continue;
        AABB transformed;
        TransformAABB(boxes[bone].ToAABB(), matrices[bone], transformed);
        out.Encapsulate(transformed.GetMin());
        out.Encapsulate(transformed.GetMax());
    }
    return true;
}

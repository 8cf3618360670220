#pragma once
// "TarvoEngine.Bounds": the script twin of AABB (centre, then extents).
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    struct Bounds
    {
        TARVO_STRUCT_NAMED(Bounds, "Bounds", "TarvoEngine", kEngineImage)
        Vector3 m_Center, m_Extents;
    };
    static_assert(sizeof(Bounds) == sizeof(AABB) && offsetof(Bounds, m_Center) == offsetof(AABB, m_Center) &&
        offsetof(Bounds, m_Extents) == offsetof(AABB, m_Extent), "Bounds has the layout of AABB");
}

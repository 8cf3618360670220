/*
 * Keeps a start point and a direction, which Plane::Raycast reads and GetPoint walks along.
 */
#pragma once
// "TarvoEngine.Ray": the script twin of Ray (origin, then a direction the
// constructor normalises).
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    struct Ray
    {
        TARVO_STRUCT_NAMED(Ray, "Ray", "TarvoEngine", kEngineImage)
        Vector3 m_Origin, m_Direction;

        Ray() = default;
        Ray(Vector3 origin, Vector3 direction) { Ctor(origin, direction); }

        // A zero (or too short) direction stays zero.
        void Ctor(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            // Unit length makes GetPoint's argument a true distance: (0, 0, 5) is stored as (0, 0,
            // 1), so GetPoint(2) lies 2 from the origin, not 10.
            m_Direction = direction.get_normalized();
        }

        Vector3 get_origin() const { return m_Origin; }
        void set_origin(Vector3 origin) { m_Origin = origin; }
        Vector3 get_direction() const { return m_Direction; }
        // With a zero direction, each finite distance gives the origin.
        Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
        Ref<String> ToString() const;
    };
    // Reordering or adding fields on one side alone stops the build here.
    static_assert(sizeof(Ray) == sizeof(::Ray) && offsetof(Ray, m_Origin) == offsetof(::Ray, origin) && offsetof(Ray, m_Direction) == offsetof(::Ray, direction),
        "Ray has the layout of the native ray");
}

#pragma once
// "TarvoEngine.Plane": the script twin of Plane (unit normal, then the
// distance d of normal · p + d = 0).
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    struct Ray;

    struct Plane
    {
        TARVO_STRUCT_NAMED(Plane, "Plane", "TarvoEngine", kEngineImage)
        Vector3 m_Normal;
        float m_Distance = 0;

        // The plane through inPoint with the normalised inNormal.
        void Ctor(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3::Normalize(inNormal);
            m_Distance = -Vector3::Dot(m_Normal, inPoint);
        }

        Vector3 get_normal() const { return m_Normal; }
        float get_distance() const { return m_Distance; }

        // enter is the ray parameter of the crossing: 0 for a ray parallel to
        // the plane, negative for a plane behind the ray. True only for a
        // crossing ahead (enter > 0).
        bool Raycast(Ray ray, float& enter) const;
    };
    static_assert(sizeof(Plane) == sizeof(::Plane) && offsetof(Plane, m_Normal) == offsetof(::Plane, normal) &&
        offsetof(Plane, m_Distance) == offsetof(::Plane, distance), "Plane has the layout of the native plane");
}

/*
 * Stores a box as its centre and half its size, and works out size, min and max from these on each
 * call. Setting the centre therefore moves the box, and setting the size or extents resizes it
 * about the centre. Changes given as corners go through SetMinMax, which Encapsulate also uses.
 */
#pragma once
// "TarvoEngine.Bounds": the script twin of AABB (centre, then extents, half
// the size), with the script API's operations.
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    struct Bounds
    {
        TARVO_STRUCT_NAMED(Bounds, "Bounds", "TarvoEngine", kEngineImage)
        Vector3 m_Center, m_Extents;

        // Takes the full size but stores half: a size of 4 on an axis becomes an extent of 2.
        void Ctor(Vector3 center, Vector3 size)
        {
            m_Center = center;
            m_Extents = size * 0.5f;
        }

        Vector3 get_center() const { return m_Center; }
        void set_center(Vector3 value) { m_Center = value; }
        Vector3 get_extents() const { return m_Extents; }
        // Stored as given. A negative extent puts get_min above get_max on that axis.
        void set_extents(Vector3 value) { m_Extents = value; }
        Vector3 get_size() const { return m_Extents * 2.0f; }
        void set_size(Vector3 value) { m_Extents = value * 0.5f; }
        Vector3 get_min() const { return m_Center - m_Extents; }
        Vector3 get_max() const { return m_Center + m_Extents; }

        void SetMinMax(Vector3 min, Vector3 max)
        {
            // The extents come first because the centre is derived from them: min 2 and max 6 give
            // extent 2, then centre 4.
            m_Extents = (max - min) * 0.5f;
            m_Center = min + m_Extents;
        }
        // Grows the box just enough to hold point.
        void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point)); }

        // Tolerant, vector by vector; Equals (object) is exact.
        static bool op_Equality(Bounds x, Bounds y) { return x.m_Center == y.m_Center && x.m_Extents == y.m_Extents; }
        static bool op_Inequality(Bounds x, Bounds y) { return !op_Equality(x, y); }

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;
    };
    // A field added or moved on either side stops the build here instead of shifting the data.
    static_assert(sizeof(Bounds) == sizeof(AABB) && offsetof(Bounds, m_Center) == offsetof(AABB, m_Center) &&
        offsetof(Bounds, m_Extents) == offsetof(AABB, m_Extent), "Bounds has the layout of AABB");
}

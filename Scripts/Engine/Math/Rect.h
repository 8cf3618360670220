#pragma once
// "TarvoEngine.Rect": the script twin of Rectf (x, y, width, height), with
// the script API's operations. The far edges are width + x and height + y,
// added in that order.
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Rect.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    struct Rect
    {
        TARVO_STRUCT_NAMED(Rect, "Rect", "TarvoEngine", kEngineImage)
        float m_XMin = 0, m_YMin = 0, m_Width = 0, m_Height = 0;

        Rect() = default;
        Rect(float x, float y, float width, float height) : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}

        void Ctor(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }
        static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return Rect(xmin, ymin, xmax - xmin, ymax - ymin); }

        float get_x() const { return m_XMin; }
        void set_x(float value) { m_XMin = value; }
        float get_y() const { return m_YMin; }
        void set_y(float value) { m_YMin = value; }
        float get_width() const { return m_Width; }
        void set_width(float value) { m_Width = value; }
        float get_height() const { return m_Height; }
        void set_height(float value) { m_Height = value; }

        Vector2 get_position() const { return Vector2(m_XMin, m_YMin); }
        Vector2 get_size() const { return Vector2(m_Width, m_Height); }
        Vector2 get_center() const { return Vector2(m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f); }
        Vector2 get_min() const { return Vector2(get_xMin(), get_yMin()); }
        Vector2 get_max() const { return Vector2(get_xMax(), get_yMax()); }

        float get_xMin() const { return m_XMin; }
        float get_yMin() const { return m_YMin; }
        float get_xMax() const { return m_Width + m_XMin; }
        float get_yMax() const { return m_Height + m_YMin; }
        // The opposite edge stays where it was.
        void set_xMin(float value);
        void set_yMin(float value);
        void set_xMax(float value) { m_Width = value - m_XMin; }
        void set_yMax(float value) { m_Height = value - m_YMin; }

        // The minimum edges inside, the maximum edges outside; NaN outside.
        bool Contains(Vector2 point) const;
        bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }
        // Strict on all four edges.
        bool Overlaps(Rect other) const;
        // With allowInverse both rectangles are first made non-negative.
        bool Overlaps(Rect other, bool allowInverse) const;
        // Swaps each pair of edges that is the wrong way round.
        static Rect OrderMinMax(Rect rect);

        // Float ==: NaN unequal, -0 equal to +0.
        static bool op_Equality(Rect a, Rect b);
        static bool op_Inequality(Rect a, Rect b) { return !op_Equality(a, b); }

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;
    };
    static_assert(sizeof(Rect) == sizeof(Rectf) && offsetof(Rect, m_XMin) == offsetof(Rectf, x) && offsetof(Rect, m_YMin) == offsetof(Rectf, y) &&
        offsetof(Rect, m_Width) == offsetof(Rectf, width) && offsetof(Rect, m_Height) == offsetof(Rectf, height), "Rect has the layout of Rectf");

    inline Rectf ToNative(const Rect& r) { return Rectf(r.m_XMin, r.m_YMin, r.m_Width, r.m_Height); }
}

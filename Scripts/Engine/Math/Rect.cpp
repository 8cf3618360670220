/*
 * Edits, tests and compares rectangles stored as a corner and a size. The maximum edges are
 * computed on demand, so whatever moves a minimum edge has to correct the size too.
 */
#include "Scripts/Engine/Math/Rect.h"

#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    void Rect::set_xMin(float value)
    {
        // Read before m_XMin changes, as get_xMax adds it. With x 2 and width 3, moving the edge
        // to 4 keeps 5 and leaves width 1.
        const float xMax = get_xMax();
        m_XMin = value;
        m_Width = xMax - m_XMin;
    }

    void Rect::set_yMin(float value)
    {
        const float yMax = get_yMax();
        m_YMin = value;
        m_Height = yMax - m_YMin;
    }

    bool Rect::Contains(Vector2 point) const
    {
        // A negative width or height contains no point, since no value passes both tests.
        return point.x >= get_xMin() && point.x < get_xMax() && point.y >= get_yMin() && point.y < get_yMax();
    }

    bool Rect::Overlaps(Rect other) const
    {
        return other.get_xMax() > get_xMin() && other.get_xMin() < get_xMax() && other.get_yMax() > get_yMin() && other.get_yMin() < get_yMax();
    }

    bool Rect::Overlaps(Rect other, bool allowInverse) const
    {
        if (!allowInverse)
            return Overlaps(other);
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    Rect Rect::OrderMinMax(Rect rect)
    {
        if (rect.get_xMin() > rect.get_xMax())
        {
            // Has to precede the negation, because get_xMax needs the old width: x 5, width -3
            // becomes x 2, width 3.
            rect.m_XMin = rect.get_xMax();
            rect.m_Width = -rect.m_Width;
        }
        if (rect.get_yMin() > rect.get_yMax())
        {
            rect.m_YMin = rect.get_yMax();
            rect.m_Height = -rect.m_Height;
        }
        return rect;
    }

    bool Rect::op_Equality(Rect a, Rect b)
    {
        return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
    }

    bool Rect::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }

    int32_t Rect::GetHashCode() const
    {
        // Width before y, unlike the vectors' component order.
        const float components[] = { m_XMin, m_Width, m_YMin, m_Height };
        return ValueTypes::HashComponents(components, 4);
    }

    Ref<String> Rect::ToString() const { return ValueTypes::Format(*this, "(x {0:F2}, y {1:F2}, width {2:F2}, height {3:F2})"); }
}

/*
 * Keeps points, circles and rectangles inside a world-space rectangle by solving x and y
 * separately. Each constraint call asks its source for the bounds again, so a source that moves or
 * resizes takes effect on the next call. A component in the scene is itself such a source and
 * wraps itself in a boundary when it awakes.
 */
#include "Scripts/Kits/Camera2D/Boundaries.h"

#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Transform.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    namespace
    {
        // A value below the lower limit gives it, else one above the upper.
        float ClampToBounds(float value, float lower, float upper)
        {
            if (value < lower)
                return lower;
            return value > upper ? upper : value;
        }

        float ConstrainCircleAxis(float centre, float radius, float boundsMin, float boundsMax, float boundsSize, float boundsCentre)
        {
            // Tested first because in bounds narrower than the circle both edge tests below could
            // hold at once.
            if (boundsSize < 2.0f * radius)
                return boundsCentre;
            // With bounds 0 to 10 and radius 2, a centre at 1 becomes 2 and one at 9 becomes 8.
            if (boundsMin > centre - radius)
                return boundsMin + radius;
            if (boundsMax < centre + radius)
                return boundsMax - radius;
            return centre;
        }

        float ConstrainRectAxis(float start, float size, float boundsMin, float boundsMax, float boundsSize, float boundsCentre)
        {
            // Size 12 in bounds 0 to 10 starts at 5 - 6 = -1, overhanging by 1 at both ends.
            if (size > boundsSize)
                return boundsCentre - size * 0.5f;
            if (start < boundsMin && start + size < boundsMax)
                return boundsMin;
            if (start + size > boundsMax)
                return boundsMax - size;
            return start;
        }
    }

    TE::Vector2 RectBoundary::ConstrainPoint(float x, float y)
    {
        const TE::Rect b = source->GetWorldBounds();
        return TE::Vector2(ClampToBounds(x, b.get_xMin(), b.get_xMax()), ClampToBounds(y, b.get_yMin(), b.get_yMax()));
    }

    TE::Vector2 RectBoundary::ConstrainCircle(float x, float y, float radius)
    {
        const TE::Rect b = source->GetWorldBounds();
        const TE::Vector2 centre = b.get_center();
        return TE::Vector2(ConstrainCircleAxis(x, radius, b.get_xMin(), b.get_xMax(), b.get_width(), centre.x),
            ConstrainCircleAxis(y, radius, b.get_yMin(), b.get_yMax(), b.get_height(), centre.y));
    }

    TE::Rect RectBoundary::ConstrainRect(TE::Rect rect)
    {
        const TE::Rect b = source->GetWorldBounds();
        const TE::Vector2 centre = b.get_center();
        const float width = rect.get_width();
        const float height = rect.get_height();
        return TE::Rect(ConstrainRectAxis(rect.get_x(), width, b.get_x(), b.get_xMax(), b.get_width(), centre.x),
            ConstrainRectAxis(rect.get_y(), height, b.get_y(), b.get_yMax(), b.get_height(), centre.y), width, height);
    }

    // The component and its shape refer to each other from here on; GetWorldBounds is virtual, so
    // the shape reads the derived class's rectangle.
    void BoundaryComponent::Awake() { shape = New<RectBoundary>(Ref<IBoundsSource>(RefTo(this))); }

    TE::Rect BoxBoundary::GetWorldBounds()
    {
        Ref<TE::RectTransform> rectTransform = Cast<TE::RectTransform>(get_transform());
        const TE::Rect local = rectTransform->get_rect();
        // Only the corner goes through the transform.
        const TE::Vector3 corner = rectTransform->TransformPoint(TE::Vector3(local.get_x(), local.get_y(), 0));
        return TE::Rect(corner.x, corner.y, local.get_width(), local.get_height());
    }
}

/*
 * Tests whether a screen point hits a rect transform, and moves points or rectangles onto a
 * canvas's pixel grid. The hit test builds the rectangle's four world corners, then either casts a
 * camera ray at two triangles or measures the x-y distance to the quad. Both pixel adjustments
 * have FindSnapSpace fill a SnapSpace, whose Snap maps a point into the canvas's space, rounds it
 * there and maps it back. Nothing is kept between calls.
 */
#include "Runtime/UI/RectTransformUtility.h"

#include <cmath>
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"

namespace RectTransformUtility
{
    namespace
    {
        // Lower-left, upper-left, upper-right, lower-right, in world space.
        void WorldCorners(RectTransform& rect, Vector3f corners[4])
        {
            const Rectf r = rect.GetRect();
            const Vector3f local[4] = { Vector3f(r.x, r.y, 0.0f), Vector3f(r.x, r.y + r.height, 0.0f), Vector3f(r.x + r.width, r.y + r.height, 0.0f),
                Vector3f(r.x + r.width, r.y, 0.0f) };
            for (int i = 0; i < 4; ++i)
                corners[i] = rect.TransformPoint(local[i]);
        }

        // Divides by the fourth row's result, so a matrix with a perspective part also maps
        // correctly; for an affine matrix w is 1 and the division changes nothing.
        Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
        {
            const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
            // A w this close to zero has no usable quotient, so the point becomes the origin
            // instead of infinity or NaN.
            if (std::fabs(w) <= 1e-7f)
                return Vector3f(0.0f, 0.0f, 0.0f);
            return m.MultiplyPoint3(p) / w;
        }

        // The space a point is snapped in: from the element's space to the
        // snapping canvas's rect transform, both ways, with the root's scale
        // and that rectangle's origin. False when nothing is snapped.
        struct SnapSpace
        {
            Matrix4x4f toCanvas;
            Matrix4x4f fromCanvas;
            Vector2f origin;
            float scale = 0.0f;

            Vector2f Snap(const Vector2f& point) const
            {
                const Vector3f mapped = ProjectPoint(toCanvas, Vector3f(point.x, point.y, 0.0f));
                // Rounds each axis to the nearest multiple of 1/scale counted from origin, halves
                // going up. With origin 0 and scale 2, 1.3 gives floor(2.6 + 0.5) = 3, hence 1.5.
                // The mapped z is kept so that the way back starts at the same depth.
                const Vector3f snapped(origin.x + std::floor(scale * (mapped.x - origin.x) + 0.5f) / scale,
                    origin.y + std::floor(scale * (mapped.y - origin.y) + 0.5f) / scale, mapped.z);
                const Vector3f back = ProjectPoint(fromCanvas, snapped);
                return Vector2f(back.x, back.y);
            }
        };

        bool FindSnapSpace(Transform& transform, UI::Canvas& canvas, SnapSpace& space)
        {
            if (canvas.GetRenderMode() == UI::kCanvasWorld || canvas.GetScaleFactor() == 0.0f || !canvas.GetPixelPerfect())
                return false;
            UI::Canvas* snapping = &canvas;
            // The climb ends at the first parent that is not pixel perfect, so a pixel-perfect
            // canvas above such a parent is not reached.
            for (UI::Canvas* parent = canvas.GetParentCanvas(); parent != nullptr && parent->GetPixelPerfect(); parent = parent->GetParentCanvas())
                snapping = parent;
            GameObject* owner = snapping->GetGameObject();
            RectTransform* canvasRect = owner != nullptr ? static_cast<RectTransform*>(owner->FindComponentOfType(&TypeRecords::RectTransform)) : nullptr;
            if (canvasRect == nullptr)
                return false;
            // Applied right to left: element space to world, then world to the snapping canvas's
            // space.
            MultiplyMatrices4x4(canvasRect->GetWorldToLocalMatrix(), transform.GetLocalToWorldMatrix(), space.toCanvas);
            // A zero scale on an axis makes the matrix singular. Identity then stands in, and
            // Snap's result stays in canvas coordinates.
            if (!InvertMatrix4x4(space.toCanvas, space.fromCanvas))
                space.fromCanvas.SetIdentity();
            const Rectf canvasRectangle = canvasRect->GetRect();
            space.origin = Vector2f(canvasRectangle.x, canvasRectangle.y);
            // Read from the canvas passed in, whose zero scale was refused above, so Snap never
            // divides by zero.
            space.scale = canvas.GetScaleFactor();
            return true;
        }
    }

    bool RectangleContainsScreenPoint(const Vector2f& point, RectTransform* rect, Camera* camera)
    {
        if (rect == nullptr)
            return false;
        Vector3f corners[4];
        WorldCorners(*rect, corners);
        // Exact comparison works here because the inside case returns a literal 0. The corners' z
        // plays no part.
        if (camera == nullptr)
            return DistancePointToQuad2D(corners, point) == 0.0f;
        const CameraRay cameraRay = camera->ScreenPointToRay(Vector3f(point.x, point.y, 0.0f));
        const Ray ray = { cameraRay.origin, cameraRay.direction };
        float t = 0.0f;
        // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
        // quad; the hit distance t is not used.
        return IntersectRayTriangle(ray, corners[0], corners[1], corners[2], t) || IntersectRayTriangle(ray, corners[0], corners[2], corners[3], t);
    }

    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, UI::Canvas* canvas)
    {
        SnapSpace space;
        if (transform == nullptr || canvas == nullptr || !FindSnapSpace(*transform, *canvas, space))
            return point;
        return space.Snap(point);
    }

    Rectf PixelAdjustRect(RectTransform* rect, UI::Canvas* canvas)
    {
        if (rect == nullptr)
            return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        const Rectf r = rect->GetRect();
        SnapSpace space;
        if (canvas == nullptr || !FindSnapSpace(*rect, *canvas, space))
            return r;
        // Each midpoint supplies only the coordinate its edge fixes, so opposite edges round
        // independently and the size can change. At scale 1 with aligned spaces and origin 0, x
        // 0.4 and width 10.2 put the edges at 0 and 11, making the width 11.
        const Vector2f left = space.Snap(Vector2f(r.x, r.y + r.height * 0.5f));
        const Vector2f bottom = space.Snap(Vector2f(r.x + r.width * 0.5f, r.y));
        const Vector2f right = space.Snap(Vector2f(r.x + r.width, r.y + r.height * 0.5f));
        const Vector2f top = space.Snap(Vector2f(r.x + r.width * 0.5f, r.y + r.height));
        return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
    }

    float DistancePointToSegment(const Vector3f& point, const Vector3f& a, const Vector3f& b)
    {
        const Vector3f d = b - a;
        const float lengthSquared = Dot(d, d);
        // t is the projection's position along the segment, 0 at a and 1 at b. For a = (0,0,0), b
        // = (4,0,0) and point (6,0,0), t is 24/16 = 1.5, so the distance is taken to b and is 2.
        // Coinciding ends skip the division.
        const float t = lengthSquared == 0.0f ? 0.0f : Dot(d, point - a) / lengthSquared;
        if (lengthSquared == 0.0f || t < 0.0f)
            return Magnitude(point - a);
        if (t > 1.0f)
            return Magnitude(point - b);
        return Magnitude(point - (a + d * t));
    }

    float DistancePointToQuad2D(const Vector3f corners[4], const Vector2f& point)
    {
        bool inside = false;
        for (int i = 0, previous = 3; i < 4; previous = i++)
        {
            const Vector3f& from = corners[previous];
            const Vector3f& to = corners[i];
            // Strict on one end only, so a corner level with the point is not counted twice. A
            // horizontal edge fails the first test, which also keeps the division from meeting a
            // zero height.
            if ((from.y > point.y) != (to.y > point.y) && point.x < (to.x - from.x) * (point.y - from.y) / (to.y - from.y) + from.x)
                inside = !inside;
        }
        if (inside)
            return 0.0f;
        const Vector3f p(point.x, point.y, 0.0f);
        float nearest = INFINITY;
        for (int i = 0; i < 4; ++i)
        {
            const Vector3f a(corners[i].x, corners[i].y, 0.0f);
            const Vector3f b(corners[(i + 1) % 4].x, corners[(i + 1) % 4].y, 0.0f);
            nearest = std::fmin(nearest, DistancePointToSegment(p, a, b));
        }
        return nearest;
    }
}

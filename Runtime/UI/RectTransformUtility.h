#pragma once
// The rect transform queries that need the canvas: whether a screen point
// lies inside a rect transform, and the snapping of a point or a rectangle to
// the pixel grid of a pixel-perfect canvas; with the two distance functions
// the screen test uses. Main thread only.
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class RectTransform;
class Transform;

namespace UI
{
    class Canvas;
}

namespace RectTransformUtility
{
    // With a camera, whether the point's ray meets the rectangle's world
    // quad; without one, whether the point lies on the quad in the world x-y
    // plane. No rect transform: false.
    bool RectangleContainsScreenPoint(const Vector2f& point, RectTransform* rect, Camera* camera);
    // The point in the transform's space moved onto the pixel grid of the
    // outermost pixel-perfect canvas of the chain; unchanged without a
    // transform or canvas, on a World canvas, at scale 0 or without pixel
    // perfection.
    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, UI::Canvas* canvas);
    // The rectangle with its edge midpoints snapped as PixelAdjustPoint
    // snaps; (0, 0, 0, 0) without a rect transform.
    Rectf PixelAdjustRect(RectTransform* rect, UI::Canvas* canvas);

    float DistancePointToSegment(const Vector3f& point, const Vector3f& a, const Vector3f& b);
    // 0 inside the quad (even-odd crossings) or on an edge, else the
    // distance to the nearest edge in the x-y plane.
    float DistancePointToQuad2D(const Vector3f corners[4], const Vector2f& point);
}

/*
 * Limits a proposed zoom to a range, and a proposed position to one whose view fits a boundary,
 * using the camera's world view size.
 */
#include "Scripts/Kits/Camera2D/ConstraintComponents.h"

#include <algorithm>
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    void ZoomRangeConstraint::set_MinZoom(float value) { minZoom = std::max(KitTexts::kMinimumZoom, value); }

    float ZoomRangeConstraint::ConstrainZoom(float zoom)
    {
        if (zoom < minZoom)
            return minZoom;
        return zoom > maxZoom ? maxZoom : zoom;
    }

    TE::Vector3 BoundaryConstraint::ConstrainPosition(TE::Vector3 position)
    {
        Ref<IBoundary> shape = TE::Object::op_Implicit(boundary) ? boundary->get_Shape() : nullptr;
        if (CameraKitChecks::IsNullOrDestroyed(As<ScriptObject>(shape)))
            return position;
        const TE::Vector2 size = get_PixelCamera()->get_WorldViewSize();
        // The position is the view's centre, so the rectangle starts half a size lower left: x 1
        // with width 12.8 starts at -5.4.
        const TE::Rect view(position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y);
        const TE::Vector2 centre = shape->ConstrainRect(view).get_center();
        return TE::Vector3(centre.x, centre.y, position.z);
    }
}

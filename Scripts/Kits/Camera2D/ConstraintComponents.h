#pragma once
// "Camera2DKit.ZoomRangeConstraint" keeps the zoom inside a range;
// "BoundaryConstraint" keeps the camera's whole view inside a boundary.
// Both act while they sit in the pixel camera's constraint slots.
#include "Scripts/Kits/Camera2D/Boundaries.h"
#include "Scripts/Kits/Camera2D/CameraConstraints.h"
#include "Scripts/Kits/Camera2D/MotionComponent.h"

namespace Camera2DKit
{
    class ZoomRangeConstraint : public MotionComponent, public IZoomConstraint
    {
        TARVO_CLASS_NAMED(ZoomRangeConstraint, MotionComponent, "ZoomRangeConstraint", "Camera2DKit", KitTexts::kGameImage, IZoomConstraint)
    public:
        float get_MinZoom() const { return minZoom; }
        // Never below 0.0001.
        void set_MinZoom(float value);
        float get_MaxZoom() const { return maxZoom; }
        void set_MaxZoom(float value) { maxZoom = value; }
        // The minimum is tested first, so it wins over a smaller maximum.
        float ConstrainZoom(float zoom) override;

        float minZoom = 1.0f;
        float maxZoom = 10.0f;
    };

    class BoundaryConstraint : public MotionComponent, public IPositionConstraint
    {
        TARVO_CLASS_NAMED(BoundaryConstraint, MotionComponent, "BoundaryConstraint", "Camera2DKit", KitTexts::kGameImage, IPositionConstraint)
    public:
        Ref<BoundaryComponent> get_Boundary() const { return boundary; }
        void set_Boundary(const Ref<BoundaryComponent>& value) { boundary = value; }
        // The position whose view (the camera's last view size) the boundary
        // keeps inside; unchanged without a live boundary shape.
        TarvoEngine::Vector3 ConstrainPosition(TarvoEngine::Vector3 position) override;

        Ref<BoundaryComponent> boundary;
    };
}

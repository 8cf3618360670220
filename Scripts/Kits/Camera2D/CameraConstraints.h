#pragma once
// "Camera2DKit.IPositionConstraint" and "IZoomConstraint": what the pixel
// camera's two constraint slots hold. One object may implement both.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace Camera2DKit
{
    class IPositionConstraint
    {
        TARVO_INTERFACE(IPositionConstraint)
    public:
        virtual TarvoEngine::Vector3 ConstrainPosition(TarvoEngine::Vector3 position) = 0;
    };

    class IZoomConstraint
    {
        TARVO_INTERFACE(IZoomConstraint)
    public:
        virtual float ConstrainZoom(float zoom) = 0;
    };
}

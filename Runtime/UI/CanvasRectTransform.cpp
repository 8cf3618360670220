// Driving the RectTransform of a screen-space root canvas: an Overlay root
// covers its display with one canvas unit per scale-factor pixels; a
// CameraPlane root covers its camera's view at the plane distance.
#include "Runtime/UI/Canvas.h"

#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
    namespace
    {
        // Transform change bits.
        constexpr uint32_t kPositionChanged = 0x01;
        constexpr uint32_t kRotationChanged = 0x02;
        constexpr uint32_t kScaleChanged = 0x08;

        // The canvas units per pixel that make the camera's view at the plane
        // distance one viewport high.
        double CameraPlaneUnitsPerPixel(const Camera& camera, float planeDistance, float viewportHeight)
        {
            // A zero or NaN height cannot be divided by, so the scale falls back to one unit per
            // pixel.
            if (viewportHeight == 0.0f || std::isnan(viewportHeight))
                return 1.0;
            constexpr double kPi = 3.1415927;
            // A perspective camera with a 60 degree field of view at distance 100 sees 2 * 100 *
            // tan(30°), about 115.5 units; over 1080 pixels that is about 0.107 units each. An
            // orthographic size of 5 over 1000 pixels gives 0.01, whatever the distance.
            const double height = camera.GetOrthographic() ? 2.0 * double(camera.GetOrthographicSize())
                                                           : 2.0 * double(planeDistance) * std::tan(double(camera.GetFov()) / 2.0 * kPi / 180.0);
            return height / double(viewportHeight);
        }
    }

    // Gathers change bits while it writes and announces them once at the end. With placeInFront
    // false, a canvas on the camera path gets its size and scale but keeps its position and
    // rotation.
    void Canvas::UpdateCanvasRectTransform(bool placeInFront)
    {
        Transform* transform = GetTransformOf(this);
        const bool screenSpace = m_RenderMode == kCanvasOverlay || m_RenderMode == kCanvasCameraPlane;
        // Tests the stored mode, while the layout below uses the effective one. A CameraPlane
        // canvas that ends up without a camera is therefore laid out like an Overlay one.
        if (m_ParentCanvas == nullptr && screenSpace && transform != nullptr && transform->IsDerivedFrom(&TypeRecords::RectTransform))
        {
            RectTransform& rect = *static_cast<RectTransform*>(transform);
            uint32_t mask = 0;
            if (m_RenderMode == kCanvasOverlay)
            {
                Vector3f local = rect.GetLocalPosition();
                // The tolerance keeps rounding noise from causing a change message.
                if (std::fabs(local.z) > 0.000001f)
                {
                    local.z = 0.0f;
                    rect.SetLocalPositionWithoutNotification(local);
                    mask |= kPositionChanged;
                }
            }
            // With both anchors on one point, the size delta is the rect's full size, and the
            // middle pivot lets the position be given as the centre.
            rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
            rect.SetAnchorMax(Vector2f(0.0f, 0.0f));
            rect.SetPivot(Vector2f(0.5f, 0.5f));

            const CanvasRenderMode mode = GetRenderMode();
            Vector2f size;
            float scale = m_ScaleFactor;
            Camera* camera = mode == kCanvasCameraPlane ? GetWorldCamera() : nullptr;
            if (camera != nullptr)
            {
                const Rectf viewport = camera->GetScreenViewportRect();
                size = Vector2f(viewport.width, viewport.height);
                // The scale factor cancels out against the division in the size delta: (height /
                // factor) * (units per pixel * factor) is the camera's view height.
                scale = float(CameraPlaneUnitsPerPixel(*camera, m_PlaneDistance, viewport.height) * double(m_ScaleFactor));
            }
            else
                size = GetDisplayRenderingSize(m_TargetDisplay);
            // On a 1920 by 1080 display with factor 2 the rect is 960 by 540 units, and the scale
            // of 2 stretches it back over all the pixels.
            rect.SetSizeDelta(Vector2f(size.x / m_ScaleFactor, size.y / m_ScaleFactor));

            const Vector3f uniform(scale, scale, scale);
            if (camera == nullptr)
            {
                const Vector3f centre(size.x / 2.0f, size.y / 2.0f, 0.0f);
                rect.SetAnchoredPosition(Vector2f(centre.x, centre.y));
                // Compared before the write below, which replaces position, rotation and scale
                // together and runs even when nothing differs. The comparisons are what tell
                // receivers which parts changed.
                if (rect.GetLocalScale() != uniform)
                    mask |= kScaleChanged;
                if (rect.GetRotation() != Quaternionf())
                    mask |= kRotationChanged;
                if (rect.GetPosition() != centre)
                    mask |= kPositionChanged;
                // Has to come before the internal hierarchy and index are read for the direct
                // write.
                rect.EnsureHierarchy();
                const Matrix3x3f scaleMatrix(Vector3f(scale, 0.0f, 0.0f), Vector3f(0.0f, scale, 0.0f), Vector3f(0.0f, 0.0f, scale));
                TransformMath::SetGlobalTRS(*rect.GetHierarchyInternal(), rect.GetHierarchyIndexInternal(), centre, Quaternionf(), scaleMatrix);
            }
            else
            {
                if (rect.GetLocalScale() != uniform)
                {
                    rect.SetLocalScaleWithoutNotification(uniform);
                    mask |= kScaleChanged;
                }
                if (placeInFront)
                    mask |= PlaceInFrontOfCamera();
            }
            // Sent after the last write, so receivers see the finished rect, and skipped when no
            // bit was set.
            if (mask != 0)
                rect.SendTransformChanged(mask);
        }
        // Copied: a receiver of the announcement may change the list.
        const std::vector<Canvas*> nested = m_NestedCanvases;
        // While it has a parent, a nested canvas skips the driving above and just passes the call
        // down to its own nested canvases.
        for (Canvas* canvas : nested)
            canvas->UpdateCanvasRectTransform(true);
    }

    // Moves the canvas without notifying and returns the change bits, so the caller has to
    // announce them.
    uint32_t Canvas::PlaceInFrontOfCamera()
    {
        if (m_ParentCanvas != nullptr || GetRenderMode() != kCanvasCameraPlane)
            return 0;
        Camera* camera = GetWorldCamera();
        Transform* transform = GetTransformOf(this);
        Transform* cameraTransform = camera != nullptr ? GetTransformOf(camera) : nullptr;
        // A camera on or below the canvas would be carried along by the move, and its target would
        // shift again with every call.
        if (transform == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOrSameTransform(*transform))
            return 0;
        uint32_t mask = 0;
        const Quaternionf cameraRotation = cameraTransform->GetRotation();
        // The camera's forward axis times the plane distance: an unrotated camera at (0, 1, -10)
        // with distance 100 puts the canvas at (0, 1, 90).
        const Vector3f target = cameraTransform->GetPosition() + TransformMath::RotateVector(cameraRotation, Vector3f(0.0f, 0.0f, 1.0f)) * m_PlaneDistance;
        // Position and rotation are written only when they differ, so a camera at rest adds no
        // bits.
        if (target != transform->GetPosition())
        {
            transform->SetPositionWithoutNotification(target);
            mask |= kPositionChanged;
        }
        if (cameraRotation != transform->GetRotation())
        {
            transform->SetRotationWithoutNotification(cameraRotation);
            mask |= kRotationChanged;
        }
        return mask;
    }

    // The player has one display: every index, the extra displays' range
    // being empty, is sized by the screen.
    Vector2f GetDisplayRenderingSize(int32_t display)
    {
        (void)display;
        const ScreenManager* screen = GetScreenManagerPtr();
        // Without a screen manager the size is zero, and so is the rect derived from it.
        if (screen == nullptr)
            return Vector2f(0.0f, 0.0f);
        return Vector2f(float(screen->GetWidth()), float(screen->GetHeight()));
    }
}

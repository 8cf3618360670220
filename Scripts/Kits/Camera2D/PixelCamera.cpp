/*
 * Keeps a camera on a pixel grid. RecalculateProjection turns view size, density, zoom and scale
 * mode into an orthographic size, then has ApplyPosition snap the transform and UpdateViewMetrics
 * derive the view rectangles. The exact logicalPosition is kept beside the snapped
 * appliedPosition, so small moves add up and movement by other code is noticed. Awake must run
 * first, as it fetches the transform and camera the rest relies on. LateUpdate runs the motion
 * pipeline in play mode, and the render callbacks trim the viewport and restore it.
 */
#include "Scripts/Kits/Camera2D/PixelCamera.h"

#include <algorithm>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    namespace
    {
        // Cache filled by get_Main and emptied by OnDestroy.
        StaticRef<PixelCamera> s_MainPixelCamera;
        StaticRef<PixelCamera> s_RenderingPixelCamera;

        // The width or height truncated to an integer, made even.
        float EvenPixelExtent(float extent)
        {
            // An odd extent loses one pixel and an even one is kept: 1081 becomes 1080, and 1080
            // stays.
            return static_cast<int32_t>(extent) % 2 == 1 ? extent - 1.0f : extent;
        }
    }

    // Rounds to the nearest of density steps per unit. At density 16 the value 1.03 gives 16.48,
    // rounds to 16 and returns 1.0. The density must not be zero.
    float SnapToPixelGrid(float value, float density)
    {
        const float product = value * density;
        return TE::Mathf::Round(product) / density;
    }

    void PixelCamera::Ctor()
    {
        motionStates = New<MotionStateCollection>(RefTo(this));
        pipeline = New<MotionPipeline>(RefTo(this));
    }

    Ref<PixelCamera> PixelCamera::get_Main()
    {
        // The engine's main camera is looked up only while the cache is empty or its camera
        // destroyed, so a live cached camera stays the answer even if the main camera changes.
        if (CameraKitChecks::IsNullOrDestroyed(s_MainPixelCamera.Get()))
        {
            Ref<TE::Camera> mainCamera = TE::Camera::get_main();
            if (TE::Object::op_Implicit(mainCamera))
                s_MainPixelCamera = mainCamera->GetComponent<PixelCamera>();
        }
        Ref<PixelCamera> cached = s_MainPixelCamera.Get();
        // A disabled or inactive camera is reported as null but stays cached, so it is returned
        // again once it is enabled and active.
        if (CameraKitChecks::IsNullOrDestroyed(cached) || !cached->get_enabled() || !cached->get_gameObject()->get_activeInHierarchy())
            return nullptr;
        return cached;
    }

    Ref<PixelCamera> PixelCamera::get_Rendering() { return s_RenderingPixelCamera.Get(); }
    void PixelCamera::set_Rendering(const Ref<PixelCamera>& value) { s_RenderingPixelCamera = value; }

    void PixelCamera::set_PixelsPerUnit(float value)
    {
        CameraKitChecks::RequireValidPixelsPerUnit(value);
        pixelsPerUnit = value;
    }

    void PixelCamera::set_UnitsPerPixel(float value)
    {
        // Validates the reciprocal because density is what is stored: 0.0625 units per pixel
        // becomes 16 pixels per unit. The projection picks it up at the next
        // RecalculateProjection.
        CameraKitChecks::RequireValidPixelsPerUnit(1.0f / value);
        pixelsPerUnit = 1.0f / value;
    }

    void PixelCamera::set_Zoom(float value)
    {
        if (value == zoom)
            return;
        // Values below the minimum are raised to it, which keeps the scale that
        // RecalculateProjection divides by from reaching zero through the zoom.
        zoom = std::max(KitTexts::kMinimumZoom, value);
        RecalculateProjection();
    }

    TE::Vector3 PixelCamera::get_Position()
    {
        // Takes in any movement of the transform by other code first. The result is the exact
        // position, which can differ from the snapped one on the transform.
        SyncFromTransform();
        return logicalPosition;
    }

    void PixelCamera::SetPosition(float x, float y, float z)
    {
        const TE::Vector3 position(x, y, z);
        if (position == logicalPosition)
            return;
        logicalPosition = position;
        ApplyPosition();
        // The view rectangles are built from the transform's position, so they are refreshed after
        // the move.
        UpdateViewMetrics();
    }

    MotionValue PixelCamera::GetMotionValue()
    {
        SyncFromTransform();
        return MotionValue(logicalPosition.x, logicalPosition.y, zoom);
    }

    void PixelCamera::ApplyMotionValue(MotionValue value)
    {
        // A motion value has no depth, so z is taken from the transform. A zoom change afterwards
        // recalculates the projection and snaps the position again at the new scale.
        SetPosition(value.x, value.y, transform->get_position().z);
        set_Zoom(value.zoom);
    }

    TE::Vector3 PixelCamera::SnapToArtPixel(TE::Vector3 point) const
    {
        return TE::Vector3(SnapToPixelGrid(point.x, pixelsPerUnit), SnapToPixelGrid(point.y, pixelsPerUnit), point.z);
    }

    TE::Vector2 PixelCamera::SnapToArtPixel(TE::Vector2 point) const
    {
        return TE::Vector2(SnapToPixelGrid(point.x, pixelsPerUnit), SnapToPixelGrid(point.y, pixelsPerUnit));
    }

    TE::Vector3 PixelCamera::SnapToScreenPixel(TE::Vector3 point) const
    {
        return TE::Vector3(SnapToPixelGrid(point.x, effectivePixelsPerUnit), SnapToPixelGrid(point.y, effectivePixelsPerUnit), point.z);
    }

    TE::Vector2 PixelCamera::SnapToScreenPixel(TE::Vector2 point) const
    {
        return TE::Vector2(SnapToPixelGrid(point.x, effectivePixelsPerUnit), SnapToPixelGrid(point.y, effectivePixelsPerUnit));
    }

    // Art pixels use pixelsPerUnit, and screen pixels use the effective density with zoom and
    // scale mode included. Any other mode leaves the value unsnapped, and z is never snapped.
    TE::Vector3 PixelCamera::SnapByMode(TE::Vector3 value) const
    {
        switch (snapMode)
        {
            case PixelSnapMode::ArtPixel: return SnapToArtPixel(value);
            case PixelSnapMode::ScreenPixel: return SnapToScreenPixel(value);
            default: return value;
        }
    }

    Ref<IPositionConstraint> PixelCamera::get_PositionConstraint()
    {
        // The field may still hold a destroyed component; callers see that as no constraint.
        return CameraKitChecks::IsNullOrDestroyed(As<ScriptObject>(positionConstraint)) ? nullptr : positionConstraint;
    }

    Ref<IZoomConstraint> PixelCamera::get_ZoomConstraint()
    {
        return CameraKitChecks::IsNullOrDestroyed(As<ScriptObject>(zoomConstraint)) ? nullptr : zoomConstraint;
    }

    // An object that implements both constraint kinds fills both slots. Replacing it with a
    // position-only constraint, or with null, therefore also empties the zoom slot if the same
    // object held it, while a separate zoom constraint stays.
    void PixelCamera::SetPositionConstraint(const Ref<IPositionConstraint>& constraint)
    {
        Ref<ScriptObject> incoming = As<ScriptObject>(constraint);
        Ref<ScriptObject> held = As<ScriptObject>(positionConstraint);
        if (incoming == held)
            return;
        if (Ref<IZoomConstraint> both = As<IZoomConstraint>(incoming))
            zoomConstraint = both;
        else if (held && held == As<ScriptObject>(zoomConstraint))
            zoomConstraint = nullptr;
        positionConstraint = constraint;
    }

    // Mirrors SetPositionConstraint, with the roles of the two slots exchanged.
    void PixelCamera::SetZoomConstraint(const Ref<IZoomConstraint>& constraint)
    {
        Ref<ScriptObject> incoming = As<ScriptObject>(constraint);
        Ref<ScriptObject> held = As<ScriptObject>(zoomConstraint);
        if (incoming == held)
            return;
        if (Ref<IPositionConstraint> both = As<IPositionConstraint>(incoming))
            positionConstraint = both;
        else if (held && held == As<ScriptObject>(positionConstraint))
            positionConstraint = nullptr;
        zoomConstraint = constraint;
    }

    void PixelCamera::RefreshComponents()
    {
        // Needed before registering again, since a second state for the same source raises.
        motionStates->Clear();
        positionConstraint = nullptr;
        zoomConstraint = nullptr;
        Ref<List<Ref<TE::MonoBehaviour>>> components = New<List<Ref<TE::MonoBehaviour>>>();
        GetComponents(components);
        for (Ref<TE::MonoBehaviour> component : components)
            if (Ref<IMotionComponent> motion = As<IMotionComponent>(component); motion && TE::Object::op_Implicit(component))
                motionStates->Register(motion);
        // Each later install replaces the earlier one, so going backwards lets the first enabled
        // constraint win. With A before B, B is installed first and then replaced by A.
        components->Reverse();
        for (Ref<TE::MonoBehaviour> component : components)
            if (TE::Object::op_Implicit(component) && component->get_enabled())
                InstallEnabledConstraint(component);
        // With no enabled constraint installed, a disabled one is accepted. The list is still
        // reversed and the loop stops at the first match, so here the last component wins.
        if (!get_ZoomConstraint())
            for (Ref<TE::MonoBehaviour> component : components)
                if (Ref<IZoomConstraint> zoom = As<IZoomConstraint>(component))
                {
                    SetZoomConstraint(zoom);
                    break;
                }
        // Tested after the zoom search because a zoom constraint found there may have filled this
        // slot too.
        if (!get_PositionConstraint())
            for (Ref<TE::MonoBehaviour> component : components)
                if (Ref<IPositionConstraint> position = As<IPositionConstraint>(component))
                {
                    SetPositionConstraint(position);
                    break;
                }
    }

    void PixelCamera::InstallEnabledConstraint(const Ref<TE::MonoBehaviour>& component)
    {
        const auto warnWhenHeld = [&](bool held, const char* warning) {
            if (held && KitPlayMode::IsPlaying())
                TE::Debug::LogWarningWithContext(String::NewFromUTF8(warning), get_gameObject());
        };
        // A component of both kinds takes this branch, and SetPositionConstraint fills the zoom
        // slot as well. The other branch is left for components that only constrain zoom.
        if (Ref<IPositionConstraint> position = As<IPositionConstraint>(component))
        {
            // The slot is tested before the assignment; afterwards it would always be held and the
            // warning would show every time.
            warnWhenHeld(bool(get_PositionConstraint()), KitTexts::kDuplicatePositionConstraint);
            SetPositionConstraint(position);
        }
        else if (Ref<IZoomConstraint> zoom = As<IZoomConstraint>(component))
        {
            warnWhenHeld(bool(get_ZoomConstraint()), KitTexts::kDuplicateZoomConstraint);
            SetZoomConstraint(zoom);
        }
    }

    void PixelCamera::ResetMotionStates()
    {
        // Reset raises on a frozen state, which ends the loop and leaves the states after it
        // unreset.
        for (Ref<MotionState> state : motionStates)
            state->Reset();
    }

    TE::Rect PixelCamera::GetEvenPixelRect()
    {
        TE::Rect rect = camera->get_pixelRect();
        if (evenPixelRect)
        {
            rect.set_width(EvenPixelExtent(rect.get_width()));
            rect.set_height(EvenPixelExtent(rect.get_height()));
        }
        return rect;
    }

    void PixelCamera::SetPixelRect(TE::Rect rect) { camera->set_pixelRect(rect); }

    void PixelCamera::RecalculateProjection()
    {
        const TE::Rect rect = GetEvenPixelRect();
        const float w = rect.get_width();
        const float h = rect.get_height();
        // An empty view (a minimised window, a zero viewport) has no scale:
        // the last projection stays rather than infinities reaching it.
        if (!(w >= 1.0f) || !(h >= 1.0f))
            return;
        // With no scale mode applied, a view 720 pixels high at 16 pixels per unit and zoom 2 has
        // scale 32 and size 720 / 64 = 11.25.
        float basis = h;
        float scale = pixelsPerUnit * zoom;
        const float widthRatio = w / referenceWidth;
        const float heightRatio = h / referenceHeight;
        switch (scaleMode)
        {
            case PixelScaleMode::IntegerFit:
                // For a 1000 x 720 view and a 320 x 180 reference the ratios are 3.125 and 4, so
                // the fit multiplies by 3, and IntegerCover below by 4. The lower bound of 1 keeps
                // a view smaller than the reference from getting scale 0.
                scale *= static_cast<float>(std::max(1, TE::Mathf::FloorToInt(std::min(widthRatio, heightRatio))));
                break;
            case PixelScaleMode::IntegerCover:
                scale *= static_cast<float>(std::max(1, TE::Mathf::CeilToInt(std::max(widthRatio, heightRatio))));
                break;
            case PixelScaleMode::Cover: scale *= std::max(widthRatio, heightRatio); break;
            // The view's pixel height drops out: reference height 180 at scale 16 gives size 5.625
            // for any window.
            case PixelScaleMode::ReferenceHeight: basis = referenceHeight; break;
            // Makes the visible width constant instead: a 1280 x 720 view with reference width 320
            // gets basis 180, which shows 320 / scale units across.
            case PixelScaleMode::ReferenceWidth: basis = h * referenceWidth / w; break;
            default: break;
        }
        // Set before ApplyPosition, since screen pixel snapping reads it, and the reciprocal
        // before UpdateViewMetrics, which sizes the world view with it.
        effectivePixelsPerUnit = scale;
        effectiveUnitsPerPixel = 1.0f / scale;
        const float size = basis / (2.0f * scale);
        if (!TE::Mathf::Approximately(size, camera->get_orthographicSize()))
            camera->set_orthographicSize(size);
        ApplyPosition();
        UpdateViewMetrics();
    }

    // Describes one view in three units. A 1280 x 720 view at 16 pixels per unit and effective
    // density 64 is 20 x 11.25 in world units and 320 x 180 in art pixels. Centred on the origin,
    // its minimum is (-10, -5.625), (-160, -90) and (-640, -360) in turn.
    void PixelCamera::UpdateViewMetrics()
    {
        const TE::Vector3 position = transform->get_position();
        pixelViewSize = GetEvenPixelRect().get_size();
        worldViewSize = pixelViewSize * effectiveUnitsPerPixel;
        artViewSize = worldViewSize * pixelsPerUnit;
        worldViewMin = TE::Vector2(position.x, position.y) - worldViewSize / 2.0f;
        artViewMin = worldViewMin * pixelsPerUnit;
        effectiveViewMin = worldViewMin * effectivePixelsPerUnit;
        worldViewRect = TE::Rect(worldViewMin.x, worldViewMin.y, worldViewSize.x, worldViewSize.y);
        artViewRect = TE::Rect(artViewMin.x, artViewMin.y, artViewSize.x, artViewSize.y);
        effectiveViewRect = TE::Rect(effectiveViewMin.x, effectiveViewMin.y, pixelViewSize.x, pixelViewSize.y);
    }

    void PixelCamera::InitPosition()
    {
        // Gives ApplyPosition its starting point for measuring movement, so Awake calls this
        // before the first RecalculateProjection.
        logicalPosition = appliedPosition = transform->get_position();
    }

    void PixelCamera::SyncFromTransform()
    {
        if (transform->get_position() != appliedPosition)
            ApplyPosition();
    }

    void PixelCamera::ApplyPosition()
    {
        const TE::Vector3 current = transform->get_position();
        // Adds what other code moved the transform by since the last apply. In art pixel mode at
        // density 16, logical 1.03 is applied as 1.0; if the transform is then set to 1.5, the
        // difference 0.5 makes logical 1.53, which snaps back to 1.5. The fraction 0.03 survives,
        // so slow motion is not lost to rounding.
        logicalPosition = logicalPosition + (SnapByMode(current) - appliedPosition);
        const TE::Vector3 snapped = SnapByMode(logicalPosition);
        if (current != snapped)
            transform->set_position(snapped);
        appliedPosition = snapped;
    }

    void PixelCamera::Awake()
    {
        transform = get_transform();
        camera = GetComponent<TE::Camera>();
        if (!TE::Object::op_Implicit(camera))
            RaiseNullReferenceException();
        camera->set_orthographic(true);
        RefreshComponents();
        InitPosition();
        RecalculateProjection();
    }

    void PixelCamera::LateUpdate()
    {
        // Runs first so that the pipeline works with the current view size and scale, and it runs
        // outside play mode too.
        RecalculateProjection();
        if (KitPlayMode::IsPlaying())
            pipeline->Update();
    }

    void PixelCamera::OnPreRender()
    {
        s_RenderingPixelCamera = RefTo(this);
        RecalculateProjection();
        const TE::Rect even = GetEvenPixelRect();
        // Saved before SetPixelRect changes the viewport, so that OnPostRender can restore it.
        savedViewportRect = camera->get_rect();
        if (TE::Rect::op_Inequality(camera->get_pixelRect(), even))
            SetPixelRect(even);
    }

    void PixelCamera::OnPostRender()
    {
        s_RenderingPixelCamera = nullptr;
        if (TE::Rect::op_Inequality(camera->get_rect(), savedViewportRect))
            camera->set_rect(savedViewportRect);
    }

    void PixelCamera::OnDestroy()
    {
        // Another camera may be the cached one, so the cache is cleared only when it holds this
        // camera.
        if (s_MainPixelCamera.Get().GetObject() == this)
            s_MainPixelCamera = nullptr;
    }
}

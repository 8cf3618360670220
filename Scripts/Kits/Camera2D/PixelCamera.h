#pragma once
// "Camera2DKit.PixelCamera": turns the camera on its game object into a
// pixel-art camera. From a reference resolution, an art density (pixels per
// world unit), a zoom and a scale mode it derives the orthographic size and
// the effective pixel scale; it keeps an unsnapped logical position and
// writes its snapped copy to the transform; it publishes the view in world,
// art-pixel and screen-pixel units; and it renders through an even pixel
// rectangle, restoring the viewport afterwards.
#include <cstdint>
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/Camera2D/CameraConstraints.h"
#include "Scripts/Kits/Camera2D/MotionPipeline.h"
#include "Scripts/Kits/Camera2D/MotionStateCollection.h"
#include "Scripts/Kits/Camera2D/MotionValue.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    enum class PixelScaleMode : int32_t
    {
        Unscaled = 0,
        IntegerFit = 1,
        IntegerCover = 2,
        Cover = 3,
        ReferenceHeight = 4,
        ReferenceWidth = 5
    };

    enum class PixelSnapMode : int32_t
    {
        None = 0,
        ArtPixel = 1,
        ScreenPixel = 2
    };

    class PixelCamera : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PixelCamera, TarvoEngine::MonoBehaviour, "PixelCamera", "Camera2DKit", KitTexts::kGameImage)
    public:
        void Ctor();

        // The active pixel camera: the main camera's, while enabled and active.
        static Ref<PixelCamera> get_Main();
        // The pixel camera whose camera renders right now, or null.
        static Ref<PixelCamera> get_Rendering();
        static void set_Rendering(const Ref<PixelCamera>& value);

        PixelScaleMode get_ScaleMode() const { return scaleMode; }
        void set_ScaleMode(PixelScaleMode value) { scaleMode = value; }
        float get_ReferenceWidth() const { return referenceWidth; }
        void set_ReferenceWidth(float value) { referenceWidth = value; }
        float get_ReferenceHeight() const { return referenceHeight; }
        void set_ReferenceHeight(float value) { referenceHeight = value; }
        PixelSnapMode get_SnapMode() const { return snapMode; }
        void set_SnapMode(PixelSnapMode value) { snapMode = value; }
        bool get_EvenPixelRect() const { return evenPixelRect; }
        void set_EvenPixelRect(bool value) { evenPixelRect = value; }
        float get_PixelsPerUnit() const { return pixelsPerUnit; }
        // Refuses (InvalidOperationException) a value not above 0.
        void set_PixelsPerUnit(float value);
        float get_UnitsPerPixel() const { return 1.0f / pixelsPerUnit; }
        void set_UnitsPerPixel(float value);
        float get_Zoom() const { return zoom; }
        // Never below 0.0001; recomputes the projection when it changes.
        void set_Zoom(float value);

        float get_EffectivePixelsPerUnit() const { return effectivePixelsPerUnit; }
        float get_EffectiveUnitsPerPixel() const { return effectiveUnitsPerPixel; }
        TarvoEngine::Vector2 get_WorldViewSize() const { return worldViewSize; }
        TarvoEngine::Vector2 get_PixelViewSize() const { return pixelViewSize; }
        TarvoEngine::Vector2 get_ArtViewSize() const { return artViewSize; }
        TarvoEngine::Vector2 get_WorldViewMin() const { return worldViewMin; }
        TarvoEngine::Vector2 get_ArtViewMin() const { return artViewMin; }
        TarvoEngine::Vector2 get_EffectiveViewMin() const { return effectiveViewMin; }
        TarvoEngine::Rect get_WorldViewRect() const { return worldViewRect; }
        TarvoEngine::Rect get_ArtViewRect() const { return artViewRect; }
        TarvoEngine::Rect get_EffectiveViewRect() const { return effectiveViewRect; }
        Ref<TarvoEngine::Camera> get_Camera() const { return camera; }
        Ref<MotionStateCollection> get_MotionStates() const { return motionStates; }
        Ref<MotionPipeline> get_Pipeline() const { return pipeline; }

        // The logical (unsnapped) position, after taking in other code's moves.
        TarvoEngine::Vector3 get_Position();
        void SetPosition(float x, float y, float z);
        // The logical position's x and y with the zoom.
        MotionValue GetMotionValue();
        // Moves to the value's x and y (keeping z) and sets its zoom.
        void ApplyMotionValue(MotionValue value);

        TarvoEngine::Vector3 SnapToArtPixel(TarvoEngine::Vector3 point) const;
        TarvoEngine::Vector2 SnapToArtPixel(TarvoEngine::Vector2 point) const;
        TarvoEngine::Vector3 SnapToScreenPixel(TarvoEngine::Vector3 point) const;
        TarvoEngine::Vector2 SnapToScreenPixel(TarvoEngine::Vector2 point) const;

        // The slot's constraint, or null when empty or destroyed.
        Ref<IPositionConstraint> get_PositionConstraint();
        Ref<IZoomConstraint> get_ZoomConstraint();
        // Installs c (null empties the slot). An object implementing both
        // contracts fills both slots; one that replaces such an object in
        // one slot without the other contract empties the other slot.
        void SetPositionConstraint(const Ref<IPositionConstraint>& constraint);
        void SetZoomConstraint(const Ref<IZoomConstraint>& constraint);
        // Registers a motion state for every motion component in component
        // order and installs the first enabled constraint of each kind
        // (warning in play mode about further ones), else the first one.
        void RefreshComponents();
        void ResetMotionStates();

        void RecalculateProjection();
        TarvoEngine::Rect GetEvenPixelRect();
        void SetPixelRect(TarvoEngine::Rect rect);

        void Awake();
        void LateUpdate();
        void OnPreRender();
        void OnPostRender();
        void OnDestroy();

        Ref<TarvoEngine::Transform> transform;
        Ref<TarvoEngine::Camera> camera;
        TarvoEngine::Rect savedViewportRect;
        Ref<MotionStateCollection> motionStates;
        Ref<IPositionConstraint> positionConstraint;
        Ref<IZoomConstraint> zoomConstraint;
        Ref<MotionPipeline> pipeline;
        PixelScaleMode scaleMode = PixelScaleMode::Unscaled;
        float referenceWidth = 640.0f;
        float referenceHeight = 480.0f;
        float pixelsPerUnit = 100.0f;
        float zoom = 1.0f;
        PixelSnapMode snapMode = PixelSnapMode::ScreenPixel;
        bool evenPixelRect = true;
        float effectivePixelsPerUnit = 0.0f;
        float effectiveUnitsPerPixel = 0.0f;
        TarvoEngine::Vector2 worldViewSize;
        TarvoEngine::Vector2 pixelViewSize;
        TarvoEngine::Vector2 artViewSize;
        TarvoEngine::Vector2 worldViewMin;
        TarvoEngine::Vector2 artViewMin;
        TarvoEngine::Vector2 effectiveViewMin;
        TarvoEngine::Rect worldViewRect;
        TarvoEngine::Rect artViewRect;
        TarvoEngine::Rect effectiveViewRect;
        TarvoEngine::Vector3 logicalPosition;
        TarvoEngine::Vector3 appliedPosition;

    private:
        void InstallEnabledConstraint(const Ref<TarvoEngine::MonoBehaviour>& component);
        TarvoEngine::Vector3 SnapByMode(TarvoEngine::Vector3 value) const;
        void InitPosition();
        void SyncFromTransform();
        void ApplyPosition();
        void UpdateViewMetrics();
    };

    // v rounded to the grid of 1 / density: the single-precision product
    // rounded half to even.
    float SnapToPixelGrid(float value, float density);
}

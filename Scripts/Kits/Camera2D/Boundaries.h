#pragma once
// "Camera2DKit.IBoundsSource" and "IBoundary" with "RectBoundary": a
// rectangular boundary in world units that keeps points, circles and
// rectangles inside it; and "BoundaryComponent" with "BoxBoundary": a
// boundary placed in the scene, taken from a rect transform's rectangle.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class IBoundsSource
    {
        TARVO_INTERFACE(IBoundsSource)
    public:
        virtual TarvoEngine::Rect GetWorldBounds() = 0;
    };

    class IBoundary
    {
        TARVO_INTERFACE(IBoundary)
    public:
        virtual TarvoEngine::Vector2 ConstrainPoint(float x, float y) = 0;
        virtual TarvoEngine::Vector2 ConstrainCircle(float x, float y, float radius) = 0;
        virtual TarvoEngine::Rect ConstrainRect(TarvoEngine::Rect rect) = 0;
    };

    // Each operation reads the source's bounds once.
    class RectBoundary : public ScriptObject, public IBoundary
    {
        TARVO_CLASS_NAMED(RectBoundary, ScriptObject, "RectBoundary", "Camera2DKit", KitTexts::kGameImage, IBoundary)
    public:
        void Ctor(const Ref<IBoundsSource>& inSource) { source = inSource; }

        Ref<IBoundsSource> get_Source() const { return source; }
        void set_Source(const Ref<IBoundsSource>& value) { source = value; }
        // Clamped to the bounds per axis.
        TarvoEngine::Vector2 ConstrainPoint(float x, float y) override;
        // Per axis: centred when the bounds are narrower than the circle,
        // else moved just inside the edge it crosses.
        TarvoEngine::Vector2 ConstrainCircle(float x, float y, float radius) override;
        // Per axis: centred when wider than the bounds, else moved just
        // inside the edge it crosses; the size never changes.
        TarvoEngine::Rect ConstrainRect(TarvoEngine::Rect rect) override;

        Ref<IBoundsSource> source;
    };

    class BoundaryComponent : public TarvoEngine::MonoBehaviour, public IBoundsSource
    {
        TARVO_CLASS_NAMED(BoundaryComponent, TarvoEngine::MonoBehaviour, "BoundaryComponent", "Camera2DKit", KitTexts::kGameImage, IBoundsSource)
    public:
        TarvoEngine::Color get_GizmoColor() const { return gizmoColor; }
        void set_GizmoColor(TarvoEngine::Color value) { gizmoColor = value; }
        // The boundary over this component's bounds, from Awake on.
        Ref<IBoundary> get_Shape() const { return shape; }
        void set_Shape(const Ref<IBoundary>& value) { shape = value; }

        void Awake();

        // The engine's yellow.
        TarvoEngine::Color gizmoColor{ 1.0f, 0.92156863f, 0.015686275f, 1.0f };
        Ref<IBoundary> shape;
    };

    class BoxBoundary : public BoundaryComponent
    {
        TARVO_CLASS_NAMED(BoxBoundary, BoundaryComponent, "BoxBoundary", "Camera2DKit", KitTexts::kGameImage)
    public:
        // The rect transform's rectangle with its lower-left corner in world
        // space and its local size; InvalidCastException without a rect
        // transform.
        TarvoEngine::Rect GetWorldBounds() override;
    };
}

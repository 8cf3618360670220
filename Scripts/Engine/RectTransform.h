#pragma once
// "TarvoEngine.RectTransform": the script class of the engine's rectangle
// transform. The five stored vectors and the rectangle are internal calls;
// the corners, the edge offsets, placing against a parent edge and sizing
// with the current anchors are computed here from them. The driven-
// properties event lets the engine ask scripts to re-apply the properties
// they drive.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoEngine
{
    class RectTransform : public Transform
    {
        TARVO_CLASS_NAMED(RectTransform, Transform, "RectTransform", "TarvoEngine", kEngineImage)
    public:
        // "RectTransform+DrivenPropertiesHandler": the driven rect transform.
        class DrivenPropertiesHandler : public DelegateOf<DrivenPropertiesHandler, void(Ref<RectTransform>)>
        {
            TARVO_CLASS_NAMED(DrivenPropertiesHandler, MulticastDelegate, "DrivenPropertiesHandler", "", kEngineImage)
        };

        // The rectangle in the transform's own space, the pivot at the origin.
        Rect get_rect();
        Vector2 get_anchorMin();
        void set_anchorMin(Vector2 value);
        Vector2 get_anchorMax();
        void set_anchorMax(Vector2 value);
        Vector2 get_anchoredPosition();
        void set_anchoredPosition(Vector2 value);
        Vector2 get_sizeDelta();
        void set_sizeDelta(Vector2 value);
        Vector2 get_pivot();
        void set_pivot(Vector2 value);

        // From the lower-left anchor to the lower-left corner; the setter
        // keeps the upper-right corner where it is.
        Vector2 get_lowerLeftOffset();
        void set_lowerLeftOffset(Vector2 value);
        // From the upper-right anchor to the upper-right corner; the setter
        // keeps the lower-left corner where it is.
        Vector2 get_upperRightOffset();
        void set_upperRightOffset(Vector2 value);

        // Lower-left, upper-left, upper-right, lower-right into the first
        // four elements; a null or shorter array is logged and left alone.
        void GetCornersInLocalSpace(const Ref<Array<Vector3>>& corners);
        void GetCornersInWorldSpace(const Ref<Array<Vector3>>& corners);
        // Edge 0 left, 1 right, 2 top, 3 bottom (any other: left): both
        // anchors on that edge, the size along its axis and the inset from it.
        void PlaceAgainstParentEdge(int32_t edge, float inset, float size);
        // Axis 0 or 1 (else IndexOutOfRangeException): the size delta that
        // gives the size with the current anchors.
        void SetSizeKeepingAnchors(int32_t axis, float size);
        // The parent rect transform's width and height; (0, 0) without one.
        Vector2 GetParentRectSize();

        // The handler chain is swapped atomically, so concurrent
        // subscriptions are not lost.
        static void AddDrivenPropertiesHandler(const Ref<DrivenPropertiesHandler>& handler);
        static void RemoveDrivenPropertiesHandler(const Ref<DrivenPropertiesHandler>& handler);
        // Called by the engine: the handlers, earlier ones first.
        static void SendReapplyDrivenProperties(const Ref<RectTransform>& driven);

        static inline StaticRef<DrivenPropertiesHandler> reapplyDrivenProperties;
    };
}

class ScriptRegistration;

void RegisterRectTransformScriptClasses(ScriptRegistration& r);

#pragma once
// One slider control's handling of the current event: the track and thumb
// drawn on a repaint, a thumb drag or a trough click on a press, the drag
// followed, the press released, and a held trough repeated in pages while
// the pointer stays on one side of the thumb. Built fresh for every call;
// where a drag started is kept per control in the GUI state cache.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"

namespace TarvoEngine
{
    class GUIStyle;

    // "TarvoEngine.SliderState": made on demand for the control id.
    class SliderState : public ScriptObject
    {
        TARVO_CLASS_NAMED(SliderState, ScriptObject, "SliderState", "TarvoEngine", kEngineImage)
    public:
        float dragStartPosition = 0;
        float dragStartValue = 0;
        bool isDragging = false;
    };

    struct SliderHandler
    {
        Rect position;
        float currentValue;
        // The thumb's extent in value units: 0 for a plain slider.
        float size;
        // The values at the left (top) and right (bottom) ends; start may
        // be above end.
        float start;
        float end;
        Ref<GUIStyle> slider;
        Ref<GUIStyle> thumb;
        bool horiz;
        int32_t id;

        float Handle();

    private:
        float OnMouseDown();
        float OnMouseDrag();
        float OnMouseUp();
        float OnRepaint();

        float MousePosition();
        float ThumbSize();
        float PixelsPerValue();
        float MinValue() const;
        float MaxValue() const;
        float ClampValue(float value) const;
        Rect ThumbRect();
        Rect ThumbSelectionRect();
        int32_t CurrentScrollTroughSide();
        float ThumbFarEdge();
        float PageMovementValue();
        float ValueForCurrentMousePosition();
        bool SupportsPageMovements();
        void StartDragging(float dragStartValue);
        Ref<SliderState> State();
        bool PositionContainsMouse();
    };
}

class ScriptRegistration;

void RegisterSliderScriptClasses(ScriptRegistration& r);

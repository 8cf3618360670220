#pragma once
// "TarvoUI.PointerInputModuleBase": the abstract input module that knows
// pointers. It keeps one record per pointer from frame to frame (a touch by
// its finger, the mouse's three buttons as -1, -2 and -3), builds them from
// touches and the mouse, raycasts for them, and runs the steps every
// pointer takes after its press handling: moving (enter and exit) and
// dragging (threshold, begin, drag, and the press a drag of another object
// cancels).
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Scripts/Engine/Input/Touch.h"
#include "Scripts/UI/Events/InputModuleBase.h"

namespace TarvoUI
{
    // One mouse button's change this frame, with its pointer record.
    class MouseButtonFrame : public ScriptObject
    {
        TARVO_CLASS_NAMED(MouseButtonFrame, ScriptObject, "MouseButtonFrame", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        bool PressedThisFrame() const { return frameState == ButtonFrameState::Pressed || frameState == ButtonFrameState::PressedAndReleased; }
        bool ReleasedThisFrame() const { return frameState == ButtonFrameState::Released || frameState == ButtonFrameState::PressedAndReleased; }

        ButtonFrameState frameState = ButtonFrameState::Pressed;
        Ref<PointerEventInfo> pointerInfo;
    };

    class MouseButtonEntry : public ScriptObject
    {
        TARVO_CLASS_NAMED(MouseButtonEntry, ScriptObject, "MouseButtonEntry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        PointerButton button = PointerButton::Left;
        Ref<MouseButtonFrame> frame;
    };

    // The three buttons' frames, one object reused every frame.
    class MouseFrameState : public ScriptObject
    {
        TARVO_CLASS_NAMED(MouseFrameState, ScriptObject, "MouseFrameState", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        bool AnyButtonPressed();
        bool AnyButtonReleased();
        // The first entry of the button, appended (with an empty frame) when
        // there is none.
        Ref<MouseButtonEntry> GetButton(PointerButton button);
        void SetButtonFrame(PointerButton button, ButtonFrameState frameState, const Ref<PointerEventInfo>& pointerInfo);

        Ref<List<Ref<MouseButtonEntry>>> m_Buttons;
    };

    class PointerInputModuleBase : public InputModuleBase
    {
        TARVO_CLASS_NAMED(PointerInputModuleBase, InputModuleBase, "PointerInputModuleBase", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        static constexpr int32_t kMouseLeftId = -1;
        static constexpr int32_t kMouseRightId = -2;
        static constexpr int32_t kMouseMiddleId = -3;

        void Ctor();

        virtual Ref<MouseFrameState> GetMousePointerInfo();
        // The identifier is not used: the mouse has its fixed ones.
        virtual Ref<MouseFrameState> GetMousePointerInfo(int32_t id);
        virtual void ProcessMove(const Ref<PointerEventInfo>& pointerInfo);
        virtual void ProcessDrag(const Ref<PointerEventInfo>& pointerInfo);
        bool IsPointerOverObject(int32_t pointerId) override;
        Ref<String> ToString();

        // True when this call made the record (create set and none there).
        bool GetPointerInfo(int32_t id, Ref<PointerEventInfo>& pointerInfo, bool create);
        void RemovePointerInfo(const Ref<PointerEventInfo>& pointerInfo);
        // The touch's record, raycast; a record first seen now counts as
        // pressed, with no delta.
        Ref<PointerEventInfo> GetTouchPointerInfo(TarvoEngine::Touch touch, bool& pressed, bool& released);
        static void CopyPointerState(const Ref<PointerEventInfo>& from, const Ref<PointerEventInfo>& to);
        ButtonFrameState FrameStateOfMouseButton(int32_t button);
        // Never creates.
        Ref<PointerEventInfo> GetLastPointerInfo(int32_t id);
        static bool DragThresholdPassed(TarvoEngine::Vector2 pressPosition, TarvoEngine::Vector2 currentPosition, float threshold, bool useDragThreshold);
        // Exits everything hovered, forgets every pointer and deselects.
        void ClearSelection();
        // Deselects when the select receiver at or above the object is not
        // the current selection.
        void DropSelectionIfPressedElsewhere(const Ref<TarvoEngine::GameObject>& currentOverObject, const Ref<BaseEventInfo>& pointerInfo);

        // The touch press and release handling and the touch pass both
        // concrete modules run. False when there were no touches.
        bool ProcessTouches();
        void HandleTouchPress(const Ref<PointerEventInfo>& pointerInfo, bool pressed, bool released);

        Ref<Dictionary<int32_t, Ref<PointerEventInfo>>> m_Pointers;
        Ref<MouseFrameState> m_MouseState;

    protected:
        // The press of the object under the pointer: the record's press
        // state, the press target (pointer-down, else click receiver), the
        // click count, the drag target. A touch first moves the hover there.
        void PressPointer(const Ref<PointerEventInfo>& pointerInfo, bool updateHover);
        // Pointer-up, then click, or drop after a drag, then end-drag; the
        // record keeps its hover.
        void ReleasePointer(const Ref<PointerEventInfo>& pointerInfo);

    private:
        // The record's current hit: the first valid one of the event
        // system's ordered raycast.
        void RaycastCurrent(const Ref<PointerEventInfo>& pointerInfo);
    };
}
